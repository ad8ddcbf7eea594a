/*
 * Turns the bytes of a PSF font, gzipped or plain, into a PsfFont. ReadPsf unpacks if needed, and
 * the leading magic then picks the PSF 1 or the PSF 2 path. Both paths check the header first,
 * then the size of the glyph area, and only then decode the bitmaps and the Unicode table behind
 * them, because the decoding helpers index without checks of their own. Anything that does not fit
 * ends in a FontError through Malformed, so a caller gets a complete font or none.
 */
#include "fonts/PsfReader.h"

#include "fonts/FontError.h"
#include "fonts/Gunzip.h"

// Std
#include <optional>

namespace zemlo {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTab = 0x02;
constexpr uint8_t kPsf1ModeHasSeq = 0x04;
constexpr uint32_t kPsf2HasUnicodeTable = 0x01;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSeq = 0xFFFE;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSeq = 0xFE;
// Far beyond any console font; bounds what a hostile header can ask for.
constexpr uint32_t kMaxSide = 256;
constexpr uint32_t kMaxGlyphs = 1u << 20;

// Reads byte by byte, so neither alignment nor the machine's byte order matters: 20 00 00 00 gives
// 32. The caller must know that at + 3 is inside the span.
uint32_t Le32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

// Being noreturn, it lets callers go on as if the check had passed, and lets ReadUnpacked end
// without a return value.
[[noreturn]] void Malformed(const std::string& name, const std::string& why) {
    throw FontError(name + " is not a usable PSF font: " + why);
}

// Rows of `rowBytes` bytes, the leftmost pixel in the top bit, as in both PSF versions.
GlyphBitmap DecodeRows(std::span<const uint8_t> bytes, int32_t width, int32_t height) {
    // Rows are padded to whole bytes, so a width of 12 takes 2 bytes a row, and the padding bits
    // are never looked at.
    const auto rowBytes = static_cast<std::size_t>((width + 7) / 8);
    GlyphBitmap glyph(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t byte =
                bytes[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)];
            // For x = 9 the byte is number 1 of the row and the mask is 0x80 >> 1 = 0x40.
            glyph.Set(x, y, (byte & (0x80u >> (x % 8))) != 0);
        }
    }
    return glyph;
}

// Glyph i starts at i * charSize. The caller must have checked that count * charSize bytes are
// there, as subspan does not check.
std::vector<GlyphBitmap> DecodeGlyphs(std::span<const uint8_t> data, uint32_t count,
                                      uint32_t charSize, int32_t width, int32_t height) {
    std::vector<GlyphBitmap> glyphs;
    glyphs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        glyphs.push_back(
            DecodeRows(data.subspan(std::size_t{i} * charSize, charSize), width, height));
    }
    return glyphs;
}

// PSF 1: little-endian 16-bit code points; 0xFFFE starts sequences up to 0xFFFF, which ends the
// glyph's entry.
std::vector<std::vector<uint32_t>> ReadPsf1Table(std::span<const uint8_t> table, uint32_t count,
                                                 const std::string& name) {
    // One list per glyph from the start, so a glyph whose entry is empty still has its place and
    // the indexes match those of the glyphs.
    std::vector<std::vector<uint32_t>> codes(count);
    std::size_t at = 0;
    for (uint32_t glyph = 0; glyph < count; ++glyph) {
        bool inSequence = false;
        for (;;) {
            // Two bytes are needed for each value, so a single odd byte at the end counts as a
            // table cut short. Bytes left after the last glyph's entry are ignored.
            if (at + 2 > table.size()) {
                Malformed(name, "its Unicode table ends before the entry of glyph " +
                                    std::to_string(glyph));
            }
            const auto value = static_cast<uint16_t>(table[at] | table[at + 1] << 8);
            at += 2;
            if (value == kPsf1Separator) {
                break;
            }
            if (value == kPsf1StartSeq) {
                // Stays set until the separator: the entry 0041 FFFE 0041 0301 FFFF yields just
                // 0x41, and the two values after the marker are dropped.
                inSequence = true;
            } else if (!inSequence) {
                codes[glyph].push_back(value);
            }
        }
    }
    return codes;
}

// One UTF-8 character from `at`, moving `at` past it; none for a malformed one.
std::optional<uint32_t> NextUtf8(std::span<const uint8_t> text, std::size_t& at) {
    // The caller guarantees that at is inside the text. The lead byte is consumed even when the
    // character turns out to be malformed.
    const uint8_t lead = text[at++];
    int extra = 0;
    uint32_t value = 0;
    if (lead < 0x80) {
        // ASCII returns here, so the range check further down sees only characters of two to four
        // bytes.
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // Tests the end of the text before reading. A byte that is no continuation byte, such as a
        // 0xFF separator inside an unfinished character, also fails here.
        if (at >= text.size() || (text[at] & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC.
        value = value << 6 | (text[at++] & 0x3Fu);
    }
    // Indexed by the number of continuation bytes: the smallest value that needs that length. C1
    // 81 decodes to 0x41, below 0x80, and is refused.
    constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt; // overlong, beyond Unicode or a surrogate
    }
    return value;
}

// PSF 2: UTF-8; 0xFE starts sequences up to 0xFF, which ends the glyph's entry.
std::vector<std::vector<uint32_t>> ReadPsf2Table(std::span<const uint8_t> table, uint32_t count,
                                                 const std::string& name) {
    std::vector<std::vector<uint32_t>> codes(count);
    std::size_t at = 0;
    for (uint32_t glyph = 0; glyph < count; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= table.size()) {
                Malformed(name, "its Unicode table ends before the entry of glyph " +
                                    std::to_string(glyph));
            }
            // Both markers have to be tested before decoding. Neither 0xFE nor 0xFF occurs in
            // valid UTF-8, so they cannot be mistaken for part of a character, and NextUtf8 would
            // reject them.
            if (table[at] == kPsf2Separator) {
                ++at;
                break;
            }
            if (table[at] == kPsf2StartSeq) {
                ++at;
                inSequence = true;
                continue;
            }
            // Characters inside a sequence are decoded too, although their values are dropped:
            // this moves at past them, and bad UTF-8 there still refuses the font.
            const std::optional<uint32_t> code = NextUtf8(table, at);
            if (!code) {
                Malformed(name, "its Unicode table has bad UTF-8 in the entry of glyph " +
                                    std::to_string(glyph));
            }
            if (!inSequence) {
                codes[glyph].push_back(*code);
            }
        }
    }
    return codes;
}

PsfFont ReadPsf1(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 4) {
        Malformed(name, "its header is cut short");
    }
    const uint8_t mode = bytes[2];
    // One byte serves as both height and glyph size, since PSF 1 glyphs are 8 pixels wide and a
    // row is one byte. It cannot exceed 255, so only zero needs refusing.
    const uint32_t height = bytes[3];
    if (height == 0) {
        Malformed(name, "its glyphs are 0 rows high");
    }
    PsfFont font;
    font.version = 1;
    font.width = 8;
    font.height = static_cast<int32_t>(height);
    const uint32_t count = (mode & kPsf1Mode512) != 0 ? 512 : 256;
    // A 256-glyph font 16 rows high needs 256 * 16 = 4096 bytes after the 4-byte header.
    const std::size_t glyphBytes = std::size_t{count} * height;
    const std::span<const uint8_t> data = bytes.subspan(4);
    if (data.size() < glyphBytes) {
        Malformed(name, "it holds " + std::to_string(data.size()) + " bytes of glyphs, not " +
                            std::to_string(glyphBytes));
    }
    font.glyphs = DecodeGlyphs(data, count, height, font.width, font.height);
    // Either mode bit means that a table follows the glyphs; ReadPsf1Table copes with sequences
    // whichever of the two is set.
    font.hasUnicodeTable = (mode & (kPsf1ModeHasTab | kPsf1ModeHasSeq)) != 0;
    // Without a table, codes still gets one empty list per glyph, so it can be indexed like
    // glyphs.
    font.codes = font.hasUnicodeTable ? ReadPsf1Table(data.subspan(glyphBytes), count, name)
                                      : std::vector<std::vector<uint32_t>>(count);
    return font;
}

PsfFont ReadPsf2(std::span<const uint8_t> bytes, const std::string& name) {
    // The eight 32-bit fields, magic included, take 32 bytes; this check covers every Le32 call
    // below.
    if (bytes.size() < 32) {
        Malformed(name, "its header is cut short");
    }
    const uint32_t headerSize = Le32(bytes, 8);
    const uint32_t flags = Le32(bytes, 12);
    const uint32_t count = Le32(bytes, 16);
    const uint32_t charSize = Le32(bytes, 20);
    const uint32_t height = Le32(bytes, 24);
    const uint32_t width = Le32(bytes, 28);
    // Has to come before the charSize check: with both sides at most 256, the 32-bit product there
    // is at most 32 * 256 = 8192 and cannot wrap.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        Malformed(name, "its glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels");
    }
    if (charSize != (width + 7) / 8 * height) {
        Malformed(name, "its glyphs take " + std::to_string(charSize) + " bytes, not the " +
                            std::to_string((width + 7) / 8 * height) + " of " +
                            std::to_string(width) + " x " + std::to_string(height));
    }
    if (count == 0 || count > kMaxGlyphs) {
        Malformed(name, "it claims " + std::to_string(count) + " glyphs");
    }
    // The glyphs start where the header says, which may be beyond byte 32. The upper bound keeps
    // subspan valid; a header as long as the file leaves no data and fails the next size check.
    if (headerSize < 32 || headerSize > bytes.size()) {
        Malformed(name, "its header size " + std::to_string(headerSize) + " is wrong");
    }
    const std::span<const uint8_t> data = bytes.subspan(headerSize);
    // Multiplied as size_t, because 2^20 glyphs of 8192 bytes make 2^33, more than 32 bits hold.
    const std::size_t glyphBytes = std::size_t{count} * charSize;
    if (data.size() < glyphBytes) {
        Malformed(name, "it holds " + std::to_string(data.size()) + " bytes of glyphs, not " +
                            std::to_string(glyphBytes));
    }
    PsfFont font;
    font.version = 2;
    font.width = static_cast<int32_t>(width);
    font.height = static_cast<int32_t>(height);
    font.glyphs = DecodeGlyphs(data, count, charSize, font.width, font.height);
    font.hasUnicodeTable = (flags & kPsf2HasUnicodeTable) != 0;
    font.codes = font.hasUnicodeTable ? ReadPsf2Table(data.subspan(glyphBytes), count, name)
                                      : std::vector<std::vector<uint32_t>>(count);
    return font;
}

bool StartsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> magic) {
    // The length is compared first, since std::equal reads as many bytes as the magic has. Empty
    // or very short input is simply no match.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

PsfFont ReadUnpacked(std::span<const uint8_t> bytes, const std::string& name) {
    if (StartsWith(bytes, kPsf1Magic)) {
        return ReadPsf1(bytes, name);
    }
    if (StartsWith(bytes, kPsf2Magic)) {
        return ReadPsf2(bytes, name);
    }
    Malformed(name, "it does not start as PSF 1 or PSF 2 does");
}

} // namespace

// Gzipped bytes give false here even when a PSF font is inside; ReadPsf does the unpacking itself.
bool IsPsf(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, kPsf1Magic) || StartsWith(bytes, kPsf2Magic);
}

PsfFont ReadPsf(std::span<const uint8_t> bytes, const std::string& name) {
    if (IsGzip(bytes)) {
        // One level only: a gzip stream can unpack to itself.
        return ReadUnpacked(Gunzip(bytes, name), name);
    }
    return ReadUnpacked(bytes, name);
}

} // namespace zemlo
