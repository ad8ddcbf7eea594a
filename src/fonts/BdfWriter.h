#pragma once

#include "fonts/ExportedFont.h"

// Std
#include <string>

namespace zemlo {

// The font as BDF 2.1 (X11's text format; gbdfed and FontForge edit it, bdftopcf compiles it):
// one glyph per code first + i, FONTBOUNDINGBOX the layout's cell and every glyph the whole
// cell. An image holds no baseline, so the baseline is the cell's bottom edge (FONT_ASCENT the
// height, FONT_DESCENT 0): every pixel row survives the trip unchanged.
[[nodiscard]] std::string WriteBdf(const ExportedFont& font);

} // namespace zemlo
