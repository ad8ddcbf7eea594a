#pragma once

#include "scan/FontScanner.h"

// Std
#include <cstdint>
#include <span>
#include <vector>

namespace zemlo::scan {

// The font tables in one stretch of an image, `bytes` starting at file offset `base`. Tables
// reaching the stretch's ends are cut there; the caller's merge joins them with the
// neighbouring stretch's finds.
[[nodiscard]] std::vector<FoundFont> ScanChunk(std::span<const uint8_t> bytes, int64_t base);

// The glyphs of the `count` read from `start` that are inked in their first row below a glyph
// inked in its last: strokes the cells' boundary cuts.
[[nodiscard]] int64_t GlyphsCutAtTop(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                                     const GlyphLayout& layout);

// How many glyphs a table goes on past a run of box-drawing glyphs, whose lines, running on
// from cell to cell by design, stop its growth: the run and the letters beyond it, counted from
// its outermost glyph, stored at `edge` in `bytes`, in steps of `step` (+1 on from its last
// glyph, -1 back from its first); 0 where no such run lies there.
[[nodiscard]] int64_t GlyphsPastBoxDrawing(std::span<const uint8_t> bytes, int64_t edge,
                                           const GlyphLayout& layout, int64_t step);

} // namespace zemlo::scan
