/*
 * Draws into a row-major pixel array with a pen, a brush and a current point. Rectangle and
 * horizontal lines go through FillRows, which clips a span to the raster; vertical lines and
 * single pixels do their own bounds checks. Writes pass through Stored, which forces the top byte
 * to 0xFF, and Pixel masks it off again.
 */
#include "views/Raster.h"

// Std
#include <algorithm>
#include <utility>

namespace zemlo {

// Negative sizes become 0. The pixel count uses the clamped members, which works because width_
// and height_ are declared ahead of pixels_.
Raster::Raster(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              Stored(kWhite)) {}

void Raster::FillRows(int32_t x1, int32_t x2, int32_t y, Color color) {
    if (y < 0 || y >= height_) {
        return;
    }
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_);
    if (x1 >= x2) {
        return;
    }
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x1, row + x2, Stored(color));
}

void Raster::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    const int32_t top = std::max(y1, 0);
    const int32_t bottom = std::min(y2, height_);
    for (int32_t y = top; y < bottom; ++y) {
        // Compared with the unclipped y1 and y2, so a rectangle cut off by the raster gets no
        // outline along the cut.
        if (y == y1 || y == y2 - 1) {
            FillRows(x1, x2, y, pen_);
            continue;
        }
        SetPixel(x1, y, pen_);
        FillRows(x1 + 1, x2 - 1, y, brush_);
        SetPixel(x2 - 1, y, pen_);
    }
}

void Raster::SetPixel(int32_t x, int32_t y, Color color) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = Stored(color);
    }
}

Color Raster::Pixel(int32_t x, int32_t y) const {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)] &
               kColorBits;
    }
    return kWhite;
}

void Raster::MoveTo(int32_t x, int32_t y) {
    penX_ = x;
    penY_ = y;
}

void Raster::LineTo(int32_t x, int32_t y) {
    // The end point is excluded: from the current point towards it, one pixel short.
    if (y == penY_) {
        // Leftwards from 5 to 2 gives first = 3 and last = 6, which paints 3, 4 and 5 and leaves
        // out the end point 2.
        const auto [first, last] = x >= penX_ ? std::pair{penX_, x} : std::pair{x + 1, penX_ + 1};
        FillRows(first, last, y, pen_);
    } else if (x == penX_ && x >= 0 && x < width_) {
        const auto [first, last] = y >= penY_ ? std::pair{penY_, y} : std::pair{y + 1, penY_ + 1};
        for (int32_t row = std::max(first, 0); row < std::min(last, height_); ++row) {
            pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)] = Stored(pen_);
        }
    }
    // The views draw only horizontal and vertical lines; a slanted one draws nothing.
    penX_ = x;
    penY_ = y;
}

} // namespace zemlo
