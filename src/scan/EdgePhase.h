#pragma once

#include "scan/FontScanner.h"

namespace zemlo {
class ImageReader;
}

namespace zemlo::scan {

// Inside a table, rows that are blank in every glyph leave the glyph boundary free to slide
// through them: nothing inside says where one glyph ends and the next begins. The table's edges
// do: with the true boundary, every cell of the table is a glyph and the bytes beside it are
// something else, while a boundary slid by a row makes the first or last cell take in a byte of
// what lies outside. Moves `font` to the boundary under which the most cells in a row look like
// glyphs (their always-blank bytes blank); keeps it where it is when that does not decide.
void SettleGlyphBoundary(const ImageReader& image, FoundFont& font);

} // namespace zemlo::scan
