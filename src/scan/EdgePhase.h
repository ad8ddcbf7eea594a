#pragma once

#include "scan/FontScanner.h"

namespace zemlo {
class ImageReader;
}

namespace zemlo::scan {

// Firmware often aligns its tables to 16 bytes, zero padding (or erased flash) before them.
inline constexpr int64_t kTableAlignment = 16;

// Inside a table, rows that are blank in (nearly) every glyph leave the glyph boundary free to
// slide through them: nothing inside says where one glyph ends and the next begins. The table's
// edges do: sliding the boundary by a row takes a byte in at one end of the table and gives one
// up at the other, and where those bytes sit at places the glyphs leave blank, a set byte there
// is filler and a blank one, beside filler that is seldom blank, is the table's. Moves `font`
// by the shift of at most three rows that its edge bytes clearly favour, a start aligned to 16
// bytes adding to what they tell; keeps it where it is when they do not (blank padding on both
// sides tells nothing).
void SettleGlyphBoundary(const ImageReader& image, FoundFont& font);

} // namespace zemlo::scan
