/*
 * Builds a whole BDF font as one string: the header, the properties, then a block for each glyph
 * with its rows in hex. All glyphs share the layout's cell, so the box and advance widths repeat
 * unchanged from block to block.
 */
#include "fonts/BdfWriter.h"

// Std
#include <cstdio>
#include <sstream>

namespace zemlo {

namespace {

// `digits` is a minimum: with 4, the value 0x41 gives "0041" and 0x1F600 gives "1F600".
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A BDF string property: quotes doubled, as the format escapes them.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Line breaks are dropped because a property has to stay on one line. The text a"b comes
        // out as "a""b".
        if (c == '"') {
            out += "\"\"";
        } else if (c != '\n' && c != '\r') {
            out += c;
        }
    }
    return out + "\"";
}

// One row of the glyph as hex bytes, the leftmost pixel in the top bit.
std::string HexRow(const GlyphBitmap& glyph, int32_t y) {
    std::string row;
    // The width is rounded up to whole bytes, so 12 pixels would take two.
    for (int32_t column = 0; column < (glyph.Width() + 7) / 8; ++column) {
        uint32_t byte = 0;
        for (int32_t bit = 0; bit < 8; ++bit) {
            if (glyph.Get(8 * column + bit, y)) {
                // Pixel 0 is 0x80 and pixel 7 is 0x01; a row with just these two set gives "81".
                byte |= 0x80u >> bit;
            }
        }
        row += Hex(byte, 2);
    }
    return row;
}

} // namespace

std::string WriteBdf(const ExportedFont& font) {
    const int32_t width = font.layout.Width();
    const int32_t height = font.layout.Height();
    // The 16 after STARTPROPERTIES must match the number of property lines, so change both
    // together. POINT_SIZE and AVERAGE_WIDTH are in tenths: a 16 x 20 cell gives 200 and 160. In
    // the FONT line hyphens separate the fields, so font.name must not contain one.
    std::ostringstream out;
    // 72 dpi so that the point size is the pixel size and SWIDTH stays simple.
    out << "STARTFONT 2.1\n"
        << "COMMENT Exported by zemlofont-tool from " << font.origin << "\n"
        << "FONT -zemlofont-" << font.name << "-medium-r-normal--" << height << "-" << height * 10
        << "-72-72-c-" << width * 10 << "-iso10646-1\n"
        << "SIZE " << height << " 72 72\n"
        << "FONTBOUNDINGBOX " << width << " " << height << " 0 0\n"
        << "STARTPROPERTIES 16\n"
        << "FOUNDRY \"zemlofont\"\n"
        << "FAMILY_NAME " << Quoted(font.name) << "\n"
        << "WEIGHT_NAME \"Medium\"\n"
        << "SLANT \"R\"\n"
        << "SETWIDTH_NAME \"Normal\"\n"
        << "ADD_STYLE_NAME \"\"\n"
        << "PIXEL_SIZE " << height << "\n"
        << "POINT_SIZE " << height * 10 << "\n"
        << "RESOLUTION_X 72\n"
        << "RESOLUTION_Y 72\n"
        << "SPACING \"C\"\n"
        << "AVERAGE_WIDTH " << width * 10 << "\n"
        << "CHARSET_REGISTRY \"ISO10646\"\n"
        << "CHARSET_ENCODING \"1\"\n"
        << "FONT_ASCENT " << height << "\n"
        << "FONT_DESCENT 0\n"
        << "ENDPROPERTIES\n"
        << "CHARS " << font.glyphs.size() << "\n";
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        // With `first` 32, glyph 1 has code 33, written as U+0021 in its name and as decimal 33 in
        // ENCODING.
        const uint32_t code = font.first + static_cast<uint32_t>(i);
        const GlyphBitmap& glyph = font.glyphs[i];
        // SWIDTH is in thousandths of the point size: 8 pixels wide at height 20 gives 400, with
        // any fraction dropped. The height must not be zero.
        out << "STARTCHAR U+" << Hex(code, 4) << "\n"
            << "ENCODING " << code << "\n"
            << "SWIDTH " << width * 1000 / height << " 0\n"
            << "DWIDTH " << width << " 0\n"
            << "BBX " << width << " " << height << " 0 0\n"
            << "BITMAP\n";
        // One line for each row of the height given in BBX, top row first.
        for (int32_t y = 0; y < height; ++y) {
            out << HexRow(glyph, y) << "\n";
        }
        out << "ENDCHAR\n";
    }
    out << "ENDFONT\n";
    return out.str();
}

} // namespace zemlo
