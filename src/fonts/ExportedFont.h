#pragma once

#include "model/GlyphBitmap.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <string>
#include <vector>

namespace zemlo {

// A glyph table read out of an image, as every export format writes it.
struct ExportedFont {
    GlyphLayout layout = GlyphLayout::Ord(1, 16);
    uint32_t first = 0;              // the code of glyph 0; glyph i has code first + i
    std::vector<GlyphBitmap> glyphs; // layout.Width() x layout.Height() each
    std::vector<uint8_t> bytes;      // the table's bytes exactly as they lie in the image
    std::string origin;              // where it came from, e.g. "fw.bin at 0x00060F00"
    std::string name = "zemlo_font"; // a name for the font (a C identifier)
};

} // namespace zemlo
