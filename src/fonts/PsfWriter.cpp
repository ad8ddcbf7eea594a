/*
 * Lays a font out as PSF 2 in one pass: a 32-byte header, the glyph bitmaps, then the Unicode
 * table. Readers find each part by its position alone, so the header's sizes have to match exactly
 * what the two loops append.
 */
#include "fonts/PsfWriter.h"

namespace zemlo {

namespace {

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first whatever the machine's byte order: 32 goes out as 20 00 00 00.
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Expects a value that passed IsScalarValue. 0x20AC takes the three-byte branch and becomes E2 82
// AC.
void PutUtf8(std::vector<uint8_t>& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<uint8_t>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | code >> 6));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<uint8_t>(0xE0 | code >> 12));
        out.push_back(static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xF0 | code >> 18));
        out.push_back(static_cast<uint8_t>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
}

bool IsScalarValue(uint64_t code) {
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

} // namespace

std::vector<uint8_t> WritePsf(const ExportedFont& font) {
    const auto width = static_cast<uint32_t>(font.layout.Width());
    const auto height = static_cast<uint32_t>(font.layout.Height());
    const uint32_t rowBytes = (width + 7) / 8;
    std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
    PutLe32(out, 0);  // version
    PutLe32(out, 32); // header size
    PutLe32(out, 1);  // flags: has a Unicode table
    PutLe32(out, static_cast<uint32_t>(font.glyphs.size()));
    PutLe32(out, rowBytes * height);
    PutLe32(out, height);
    PutLe32(out, width);
    for (const GlyphBitmap& glyph : font.glyphs) {
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t column = 0; column < rowBytes; ++column) {
                uint8_t byte = 0;
                for (uint32_t bit = 0; bit < 8; ++bit) {
                    // The last byte of a row is filled through Get as well: at width 12 a row has
                    // 2 bytes and x runs up to 15.
                    if (glyph.Get(static_cast<int32_t>(8 * column + bit),
                                  static_cast<int32_t>(y))) {
                        byte |= static_cast<uint8_t>(0x80u >> bit);
                    }
                }
                out.push_back(byte);
            }
        }
    }
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        // Added in 64 bits so that a sum past 0xFFFFFFFF is rejected instead of wrapping round to
        // a low code.
        const uint64_t code = uint64_t{font.first} + i;
        if (IsScalarValue(code)) {
            PutUtf8(out, static_cast<uint32_t>(code));
        }
        // Written even when the glyph has no code, because entries are matched to glyphs by
        // counting these separators.
        out.push_back(0xFF);
    }
    return out;
}

} // namespace zemlo
