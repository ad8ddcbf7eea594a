#pragma once

#include "fonts/SourceGlyph.h"

// Std
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemlo {

// What the numbers of a font's glyphs are.
enum class CodeKind {
    Unicode, // code points: PSF with a Unicode table, FreeType's Unicode character maps
    Number,  // the font's own encoding (KOI8-R, ...) or the codes a sheet's note gives
    Index,   // the glyph's place in the file: PSF without a table, a sheet without a note
};

// The glyphs a font file gives for an import: one per code first, first + 1, ... in order.
struct LoadedFont {
    std::string description; // what the file is, e.g. "PSF 1, 8 x 16, 256 glyphs"
    uint32_t first = 0;      // the code (or glyph number) of glyphs[0]
    CodeKind codes = CodeKind::Unicode;
    int32_t ascent = 0;             // rows from the top of the font's cell to its baseline
    std::optional<uint32_t> lowest; // the font's lowest code, for a message that helps
    std::vector<SourceGlyph> glyphs;
};

} // namespace zemlo
