#pragma once

#include "scan/FontScanner.h"

// Std
#include <cstdint>
#include <string>
#include <vector>

namespace zemlo {
class ImageReader;
}

namespace zemlo::tool {

// A grey picture, one byte a pixel (0 black, 255 white), row after row.
struct SheetPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

inline constexpr int32_t kSheetGlyphs = 64;
inline constexpr int32_t kSheetColumns = 16;
inline constexpr int32_t kSheetZoom = 4;

// The font's first 64 glyphs, black on white: at 1:1 with a gap between glyphs, then at 4x on a
// grey grid, 16 glyphs a row.
[[nodiscard]] SheetPicture DrawSheet(const ImageReader& image, const scan::FoundFont& font);

// The file name a font's sheet gets: "<image name>-<address>-<layout>.png".
[[nodiscard]] std::string SheetName(const std::string& image, const scan::FoundFont& font);

// Writes the picture as an 8-bit grey PNG (libpng). Throws std::runtime_error naming the file.
void WritePng(const std::string& name, const SheetPicture& picture);

} // namespace zemlo::tool
