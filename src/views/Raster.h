#pragma once

#include "views/Colors.h"

// Std
#include <cstdint>
#include <vector>

namespace zemlo {

// A fixed-size drawing surface of 0x00BBGGRR colours, white at creation. Its memory is laid out
// as QImage::Format_RGBX8888 on little-endian machines (the fourth byte held at 0xFF, as that
// format requires), so a widget can show it without a copy.
// Everything outside the raster is clipped, never written.
class Raster {
public:
    Raster(int32_t width, int32_t height);

    [[nodiscard]] int32_t Width() const { return width_; }
    [[nodiscard]] int32_t Height() const { return height_; }
    [[nodiscard]] const uint32_t* Data() const { return pixels_.data(); }

public: // drawing
    void SetPen(Color color) { pen_ = color; }
    void SetBrush(Color color) { brush_ = color; }
    [[nodiscard]] Color Pen() const { return pen_; }
    [[nodiscard]] Color Brush() const { return brush_; }
    // Paints x1..x2-1 by y1..y2-1: a one-pixel outline in the pen, the inside in the brush.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void SetPixel(int32_t x, int32_t y, Color color);
    // Reads back exactly what was painted; outside the raster it reads white.
    [[nodiscard]] Color Pixel(int32_t x, int32_t y) const;
    void MoveTo(int32_t x, int32_t y);
    // A horizontal or vertical line in the pen up to, not including, the end point; a slanted
    // line is not drawn (nothing here needs one).
    void LineTo(int32_t x, int32_t y);

private:
    static constexpr uint32_t kColorBits = 0x00FFFFFF;
    static constexpr uint32_t kOpaque = 0xFF000000;
    [[nodiscard]] static constexpr uint32_t Stored(Color color) {
        return (color & kColorBits) | kOpaque;
    }

    void FillRows(int32_t x1, int32_t x2, int32_t y, Color color);

    int32_t width_;
    int32_t height_;
    std::vector<uint32_t> pixels_;
    Color pen_ = kBlack;
    Color brush_ = kWhite;
    int32_t penX_ = 0;
    int32_t penY_ = 0;
};

} // namespace zemlo
