#pragma once

#include "model/GlyphBitmap.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <span>
#include <vector>

namespace zemlo {

class ImageReader;

// `count` glyphs of one layout stored back to back from `offset`, as fonts sit in an image.
struct GlyphTable {
    int64_t offset = 0;
    GlyphLayout layout = GlyphLayout::Ord(1, 20);
    int64_t count = 0;

    [[nodiscard]] int64_t GlyphOffset(int64_t index) const {
        return offset + index * layout.ByteCount();
    }
    [[nodiscard]] int64_t ByteLength() const { return count * layout.ByteCount(); }
};

struct ReadGlyphs {
    std::vector<GlyphBitmap> glyphs;
    // Glyphs not wholly inside the file; their bytes outside it read as 0, as in the editor.
    int64_t cut = 0;
};

// The table's glyphs as bitmaps, read from the file in one go.
[[nodiscard]] ReadGlyphs ReadGlyphTable(const ImageReader& image, const GlyphTable& table);

// The bytes that store `glyphs` back to back under `layout`.
[[nodiscard]] std::vector<uint8_t> EncodeGlyphs(const GlyphLayout& layout,
                                                std::span<const GlyphBitmap> glyphs);

} // namespace zemlo
