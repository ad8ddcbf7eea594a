#pragma once

#include "model/GlyphBitmap.h"

// Std
#include <cstdint>
#include <map>
#include <vector>

namespace zemlo {

// A Linux console font (PSF 1 or 2) as plain data: the glyphs in their order and, when the file
// has a Unicode table, which code points each glyph shows.
struct PsfFont {
    int32_t version = 2; // 1 or 2
    int32_t width = 8;
    int32_t height = 16;
    std::vector<GlyphBitmap> glyphs;
    bool hasUnicodeTable = false;
    // Per glyph, the single code points the table gives it (sequences are left out: a glyph
    // table in an image holds one glyph per code).
    std::vector<std::vector<uint32_t>> codes;

    // Code point to glyph index; the first glyph that names a code wins.
    [[nodiscard]] std::map<uint32_t, std::size_t> CodeMap() const;
};

} // namespace zemlo
