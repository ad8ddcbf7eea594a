/*
 * Turns the per-glyph code lists round into one lookup from code point to glyph index.
 */
#include "fonts/PsfFont.h"

namespace zemlo {

std::map<uint32_t, std::size_t> PsfFont::CodeMap() const {
    std::map<uint32_t, std::size_t> map;
    for (std::size_t glyph = 0; glyph < codes.size(); ++glyph) {
        for (const uint32_t code : codes[glyph]) {
            // emplace leaves an existing key alone: with 0x41 listed under glyphs 3 and 9, the map
            // keeps 3.
            map.emplace(code, glyph);
        }
    }
    return map;
}

} // namespace zemlo
