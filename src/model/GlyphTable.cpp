/*
 * Reads a run of equally sized glyphs from an image with one ReadAt and decodes them, and packs
 * bitmaps back into one contiguous buffer. In both directions glyph i starts at i times the
 * layout's byte count.
 */
#include "model/GlyphTable.h"

#include "model/ImageFile.h"

namespace zemlo {

ReadGlyphs ReadGlyphTable(const ImageReader& image, const GlyphTable& table) {
    const auto glyphBytes = static_cast<std::size_t>(table.layout.ByteCount());
    std::vector<uint8_t> bytes(static_cast<std::size_t>(table.ByteLength()));
    image.ReadAt(table.offset, bytes);
    const int64_t size = image.Size();
    ReadGlyphs result;
    result.glyphs.reserve(static_cast<std::size_t>(table.count));
    for (int64_t i = 0; i < table.count; ++i) {
        const std::span<const uint8_t> glyph(bytes.data() + i * glyphBytes, glyphBytes);
        result.glyphs.push_back(GlyphBitmap::Decode(table.layout, glyph));
        const int64_t first = table.GlyphOffset(i);
        // A glyph counts as cut when even one byte lies outside the file, yet it stays in the
        // result: with size 100, a 16-byte glyph at 84 is whole and one at 90 is cut.
        if (first < 0 || first + table.layout.ByteCount() > size) {
            ++result.cut;
        }
    }
    return result;
}

std::vector<uint8_t> EncodeGlyphs(const GlyphLayout& layout, std::span<const GlyphBitmap> glyphs) {
    const auto glyphBytes = static_cast<std::size_t>(layout.ByteCount());
    std::vector<uint8_t> bytes(glyphBytes * glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].Encode(layout, std::span<uint8_t>(bytes.data() + i * glyphBytes, glyphBytes));
    }
    return bytes;
}

} // namespace zemlo
