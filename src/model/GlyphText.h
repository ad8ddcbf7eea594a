#pragma once

#include "model/GlyphBitmap.h"

// Std
#include <optional>
#include <string_view>

namespace zemlo {

// A glyph written as GlyphBitmap::ToText writes it: one line per row, '#' set and '.' clear.
// Lines may end in "\r\n"; blank lines at the end are ignored; a shorter line leaves the rest
// of its row clear. Any other character, or no row at all, gives none.
[[nodiscard]] std::optional<GlyphBitmap> GlyphFromText(std::string_view text);

} // namespace zemlo
