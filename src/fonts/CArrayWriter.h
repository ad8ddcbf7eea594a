#pragma once

#include "fonts/ExportedFont.h"

// Std
#include <string>

namespace zemlo {

enum class CArrayKind {
    Source, // .c: a definition other files declare `extern`
    Header, // .h: a static definition behind an include guard
};

// The table's bytes exactly as they lie in the image, as a C array named font.name, with its
// size as macros and, before each glyph's bytes, a comment drawing it in '#' and '.'.
[[nodiscard]] std::string WriteCArray(const ExportedFont& font, CArrayKind kind);

} // namespace zemlo
