/*
 * Draws the first glyphs of a found font twice in one greyscale picture, at their own size above
 * and enlarged on a grid below, and saves such pictures as PNG. DrawSheet works out the whole
 * geometry first, fills the picture with white, lays the grid and then inks both copies of each
 * glyph in the same pass. The pixels are one byte each, row after row without padding, and
 * WritePng depends on that arrangement.
 */
#include "tool/GlyphSheet.h"

#include "model/GlyphTable.h"
#include "model/ImageFile.h"
#include "tool/ScanReport.h"

// Std
#include <algorithm>
#include <filesystem>
#include <stdexcept>

// libpng
#include <png.h>

namespace zemlo::tool {

namespace {

constexpr int32_t kGap = 2;    // white between glyphs at 1:1
constexpr int32_t kMargin = 4; // around the picture and between its two parts
constexpr uint8_t kWhite = 255;
constexpr uint8_t kGrid = 190;

// Points outside the picture are dropped, so no caller can write past the pixel buffer.
void Put(SheetPicture& picture, int32_t x, int32_t y, uint8_t value) {
    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) {
        picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                       static_cast<std::size_t>(x)] = value;
    }
}

} // namespace

SheetPicture DrawSheet(const ImageReader& image, const scan::FoundFont& font) {
    const int64_t count = std::min<int64_t>(font.glyphs, kSheetGlyphs);
    const ReadGlyphs read = ReadGlyphTable(image, GlyphTable{font.offset, font.layout, count});
    const int32_t w = font.layout.Width();
    const int32_t h = font.layout.Height();
    const auto glyphs = static_cast<int32_t>(count);
    // Rounds up: with 16 columns, 17 glyphs would take 2 rows. A font of no glyphs still gets one
    // empty row, which keeps the heights below positive.
    const int32_t gridRows = std::max(1, (glyphs + kSheetColumns - 1) / kSheetColumns);
    // Gaps lie only between glyphs, so the one after the last column is taken off again.
    const int32_t smallWidth = kSheetColumns * (w + kGap) - kGap;
    // Each enlarged cell owns the grid line at its left: 8 pixels at zoom 4 take 33. The extra 1
    // in bigWidth and bigHeight is the closing line at the far edge.
    const int32_t bigCell = kSheetZoom * w + 1;
    const int32_t bigWidth = kSheetColumns * bigCell + 1;
    const int32_t smallHeight = gridRows * (h + kGap) - kGap;
    const int32_t bigHeight = gridRows * (kSheetZoom * h + 1) + 1;
    SheetPicture picture;
    picture.width = 2 * kMargin + std::max(smallWidth, bigWidth);
    // Three margins: above, between the two parts and below.
    picture.height = 3 * kMargin + smallHeight + bigHeight;
    picture.pixels.assign(
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), kWhite);
    const int32_t bigTop = 2 * kMargin + smallHeight;
    // The 4x grid: a grey line around every cell.
    for (int32_t y = 0; y < bigHeight; ++y) {
        for (int32_t x = 0; x < bigWidth; ++x) {
            if (x % bigCell == 0 || y % (kSheetZoom * h + 1) == 0) {
                Put(picture, kMargin + x, bigTop + y, kGrid);
            }
        }
    }
    for (int32_t g = 0; g < glyphs; ++g) {
        const GlyphBitmap& glyph = read.glyphs[static_cast<std::size_t>(g)];
        const int32_t column = g % kSheetColumns;
        const int32_t row = g / kSheetColumns;
        const int32_t smallX = kMargin + column * (w + kGap);
        const int32_t smallY = kMargin + row * (h + kGap);
        // The added 1 steps over the cell's own grid line, so ink never covers the grid.
        const int32_t bigX = kMargin + column * bigCell + 1;
        const int32_t bigY = bigTop + row * (kSheetZoom * h + 1) + 1;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                if (!glyph.Get(x, y)) {
                    continue;
                }
                Put(picture, smallX + x, smallY + y, 0);
                // One set pixel becomes a square of kSheetZoom by kSheetZoom.
                for (int32_t dy = 0; dy < kSheetZoom; ++dy) {
                    for (int32_t dx = 0; dx < kSheetZoom; ++dx) {
                        Put(picture, bigX + kSheetZoom * x + dx, bigY + kSheetZoom * y + dy, 0);
                    }
                }
            }
        }
    }
    return picture;
}

std::string SheetName(const std::string& image, const scan::FoundFont& font) {
    // The name gives the cell size for Ord layouts only, as in "ord8x16".
    std::string layout = font.layout.IsSub() ? std::string("sub")
                                             : "ord" + std::to_string(font.layout.Width()) + "x" +
                                                   std::to_string(font.layout.Height());
    // filename() drops the image's folder, so the result is a bare file name.
    return std::filesystem::path(image).filename().string() + "-" + AddressText(font.offset) + "-" +
           layout + ".png";
}

void WritePng(const std::string& name, const SheetPicture& picture) {
    // libpng's simplified interface: no setjmp, errors come back in the image's message.
    png_image png{};
    // libpng refuses the structure unless its version is set.
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_GRAY;
    // The 0 asks for no conversion to 8 bits, as the samples already are. The row stride equals
    // the width because a grey pixel is one byte, and being positive it means the top row comes
    // first.
    const int written = png_image_write_to_file(&png, name.c_str(), 0, picture.pixels.data(),
                                                picture.width, nullptr);
    // Copied before the image is freed, so the error text does not depend on what freeing leaves
    // behind.
    const std::string message = png.message;
    png_image_free(&png);
    if (written == 0) {
        throw std::runtime_error("cannot write the sheet " + name + ": " + message);
    }
}

} // namespace zemlo::tool
