#pragma once

#include "model/GlyphBitmap.h"

// Std
#include <cstdint>

namespace zemlo {

// A glyph as a font file holds it: its own bitmap, placed against the font's cell. The fitting
// puts it into a layout's cell from these two numbers alone.
struct SourceGlyph {
    GlyphBitmap bitmap;
    int32_t left = 0; // columns from the cell's left edge (the pen origin) to the bitmap's first
    int32_t top = 0;  // rows from the baseline up to the bitmap's first row
};

} // namespace zemlo
