/*
 * Builds C source for a glyph table as one string: a describing comment, size macros and a single
 * byte array. The drawings come from font.glyphs and the numbers from font.bytes, walked by the
 * same index, so both must describe the same glyphs in the same order. The header kind differs
 * only by its include guard and `static`.
 */
#include "fonts/CArrayWriter.h"

// Std
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace zemlo {

namespace {

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string HexByte(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string CodeText(uint32_t code) {
    char text[32];
    std::snprintf(text, sizeof text, "code %u (0x%X)", code, code);
    return text;
}

// The glyph's picture, one comment line per row; '#' and '.' can never end the comment.
void PutPicture(std::ostringstream& out, const GlyphBitmap& glyph) {
    const std::string text = glyph.ToText();
    std::size_t start = 0;
    // Every row of the text, the last included, must end in a line feed: `start` moves just past
    // it, and the loop stops once that is the end of the text.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        out << "     * " << text.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

} // namespace

std::string WriteCArray(const ExportedFont& font, CArrayKind kind) {
    // The name goes into the source as it is, so it must be a C identifier; "zemlo_font" gives
    // macros such as ZEMLO_FONT_WIDTH.
    const std::string macro = Upper(font.name);
    const auto glyphBytes = static_cast<std::size_t>(font.layout.ByteCount());
    std::ostringstream out;
    out << "/* " << font.glyphs.size() << " glyphs of " << font.layout.Width() << " x "
        << font.layout.Height() << " pixels, " << glyphBytes << " bytes each, from " << font.origin
        << ".\n"
        << " * Exported by zemlofont-tool: the bytes exactly as they lie in the image ("
        << (font.layout.IsSub() ? "two bytes a row, row by row"
                                : "byte column after byte column, each top to bottom")
        << ";\n * the leftmost pixel is a byte's top bit, a set bit is black). */\n";
    // Opens the guard that the same test closes after the array; the two must stay paired.
    if (kind == CArrayKind::Header) {
        out << "#ifndef " << macro << "_H\n#define " << macro << "_H\n";
    }
    // `static` gives each file that includes the header its own copy, where a plain definition in
    // several C files would clash at link time.
    out << "\n#define " << macro << "_WIDTH " << font.layout.Width() << "\n"
        << "#define " << macro << "_HEIGHT " << font.layout.Height() << "\n"
        << "#define " << macro << "_GLYPH_BYTES " << glyphBytes << "\n"
        << "#define " << macro << "_COUNT " << font.glyphs.size() << "\n"
        << "#define " << macro << "_FIRST " << font.first << "\n\n"
        << (kind == CArrayKind::Header ? "static " : "") << "const unsigned char " << font.name
        << "[" << font.bytes.size() << "] = {\n";
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        out << "    /* " << CodeText(font.first + static_cast<uint32_t>(i)) << "\n";
        PutPicture(out, font.glyphs[i]);
        out << "     */\n";
        for (std::size_t b = 0; b < glyphBytes; ++b) {
            // Glyph 2 of a 40-byte layout starts at 80, so its byte 5 is at 85. font.bytes must
            // hold at least glyph count times glyphBytes entries.
            const std::size_t at = i * glyphBytes + b;
            out << (b % 12 == 0 ? "    " : " ") << HexByte(font.bytes[at]) << ",";
            // Twelve values fill a line, and the glyph's last byte also ends one: 40 bytes give
            // lines of 12, 12, 12 and 4. The comma after the array's final value is valid C.
            if (b % 12 == 11 || b + 1 == glyphBytes) {
                out << "\n";
            }
        }
    }
    out << "};\n";
    if (kind == CArrayKind::Header) {
        out << "\n#endif\n";
    }
    return out.str();
}

} // namespace zemlo
