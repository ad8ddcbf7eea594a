#pragma once

#include "fonts/ExportedFont.h"
#include "model/GlyphBitmap.h"

// Std
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zemlo {

// Sheets are 16 cells a row, each cell exactly a glyph's width x height, no gaps or margins.
inline constexpr int32_t kSheetColumns = 16;

// A sheet of glyphs read from a PNG file.
struct PngSheet {
    // The cells in reading order; when the sheet's own note gives a count, only that many.
    std::vector<GlyphBitmap> glyphs;
    // The code of the first cell, from the note the export wrote into the file, if any.
    std::optional<uint32_t> first;
};

// The glyphs as a black-on-white, 1-bit PNG sheet. A text note in the file records the cell
// size, the first code and the glyph count, so that the sheet goes back in as it came out.
[[nodiscard]] std::vector<uint8_t> WritePngSheet(const ExportedFont& font);

// The sheet's cells of cellWidth x cellHeight. Any PNG colour type or depth is taken (libpng
// turns it to grey on white); a pixel darker than half grey is set. The image must be exactly
// 16 cells wide and a whole number of cells high, and agree with the note's cell size where
// there is one. Throws FontError naming `name`.
[[nodiscard]] PngSheet ReadPngSheet(std::span<const uint8_t> bytes, int32_t cellWidth,
                                    int32_t cellHeight, const std::string& name);

// Whether the bytes start with the PNG signature.
[[nodiscard]] bool IsPng(std::span<const uint8_t> bytes);

} // namespace zemlo
