#pragma once

#include "scan/FontScanner.h"

// Std
#include <vector>

namespace zemlo::scan {

// One report per table: finds of one layout and one glyph phase that overlap, touch or stand a
// few glyphs apart (a table cut by a chunk's end, or by a run of odd glyphs) become one; where
// finds of different layouts claim the same bytes, the surer one stays, and where finds of one
// layout at different phases do, the one whose score times glyphs is the greater; parts of one
// layout at different phases a few glyphs apart are read as one table at the phase of the part
// that explains more. Sorted by offset.
[[nodiscard]] std::vector<FoundFont> MergeTables(std::vector<FoundFont> found);

} // namespace zemlo::scan
