#pragma once

#include "fonts/LoadedFont.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <optional>
#include <string>

namespace zemlo {

struct FontRequest {
    GlyphLayout layout = GlyphLayout::Ord(1, 16);
    // The first code; none means 0, or for a PNG sheet the first code its note records.
    std::optional<uint32_t> first;
    // How many glyphs; none means as many as the font has in a row from the first.
    std::optional<int64_t> count;
    std::optional<int32_t> sizePixels; // --size: the outline size or the bitmap strike
};

// Reads a font file of any kind the tool takes, told apart by its first bytes: PSF 1 or 2
// (gzipped too) by our own reader, a PNG sheet through libpng, and everything else through
// FreeType (BDF, PCF and gzipped PCF, TrueType, OpenType, ...). PSF fonts with a Unicode table
// and FreeType's fonts are looked up by code, PSF fonts without a table and sheets by index.
// Throws FontError with a clear message for an unreadable file, a malformed font and any code
// (or index) of the request the font lacks.
[[nodiscard]] LoadedFont LoadFont(const std::string& path, const FontRequest& request);

} // namespace zemlo
