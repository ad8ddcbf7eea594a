#pragma once

#include "fonts/LoadedFont.h"
#include "model/GlyphBitmap.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <vector>

namespace zemlo {

struct FittedGlyphs {
    std::vector<GlyphBitmap> glyphs; // the layout's width x height each
    std::vector<uint32_t> clipped;   // codes whose set pixels did not all fit the cell
};

// Puts each glyph into the layout's cell: the font's cell at the top left and its baseline
// `ascent` rows down, so a bitmap the cell's size is copied bit for bit, a smaller one keeps its
// place against the baseline and a larger one is clipped (and its code listed).
[[nodiscard]] FittedGlyphs FitGlyphs(const LoadedFont& font, const GlyphLayout& layout);

} // namespace zemlo
