#pragma once

#include "scan/FontScanner.h"

// Std
#include <functional>
#include <vector>

namespace zemlo::scan {

// The share of the glyphs of `part` whose strokes its cells' boundary cuts; see MergeTables.
using CutShare = std::function<double(const FoundFont& part)>;

// One report per table: finds of one layout and one glyph phase that overlap, touch or stand up
// to 128 glyphs apart (a table cut by a chunk's end, or by a run of odd glyphs) become one; where
// finds of different layouts claim the same bytes, the surer one stays, and where finds of one
// layout at different phases do, the one whose score times glyphs is the greater. Parts of one
// layout at different phases a few glyphs apart are read as one table at the phase of the part
// that explains more, where those cells cut the other part's strokes hardly more often than its
// own do (`cutShare` tells; two tables with a header between them cut so; without `cutShare`,
// such parts stay apart). Sorted by offset.
[[nodiscard]] std::vector<FoundFont> MergeTables(std::vector<FoundFont> found,
                                                 const CutShare& cutShare = {});

} // namespace zemlo::scan
