#pragma once

#include "fonts/ExportedFont.h"

// Std
#include <cstdint>
#include <vector>

namespace zemlo {

// The font as PSF 2, the Linux console's format: the layout's width x height, one glyph per
// table glyph, and a Unicode table that maps glyph i to code first + i (codes that are no
// Unicode scalar value get an empty entry).
[[nodiscard]] std::vector<uint8_t> WritePsf(const ExportedFont& font);

} // namespace zemlo
