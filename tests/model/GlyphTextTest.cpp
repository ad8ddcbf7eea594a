/*
 * Checks how a glyph drawn in hashes and dots is read back into a bitmap, and which texts are
 * refused. An accepted text is written out again with ToText, so variants in line ends or row
 * lengths are judged by the one form they should reduce to. A final round trip covers a glyph of
 * subtitle size.
 */
#include "model/GlyphText.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

struct TextCase {
    const char* name;
    const char* text;
    bool accepted;
    const char* asWritten; // what ToText writes of it, when accepted
};
// Named by its case: the raw bytes gtest would print include padding.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class GlyphTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(GlyphTextTest, ReadsWhatToTextWritesAndNothingElse) {
    const TextCase& c = GetParam();
    const std::optional<GlyphBitmap> glyph = GlyphFromText(c.text);
    // ASSERT stops here when acceptance is wrong, before the written form is compared.
    ASSERT_EQ(glyph.has_value(), c.accepted);
    if (glyph) {
        EXPECT_EQ(glyph->ToText(), c.asWritten);
    }
}

// A short row is filled with clear pixels up to the width of the glyph. Empty lines count as blank
// rows only between drawn rows; at the end they are dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, GlyphTextTest,
    testing::Values(TextCase{"AsWritten", "#..#\n.##.\n", true, "#..#\n.##.\n"},
                    TextCase{"NoFinalNewline", "#.\n.#", true, "#.\n.#\n"},
                    TextCase{"WindowsLineEnds", "#.\r\n.#\r\n", true, "#.\n.#\n"},
                    TextCase{"BlankLinesAtTheEnd", "#\n\n\n", true, "#\n"},
                    TextCase{"ShortRowLeftClear", "###\n#\n", true, "###\n#..\n"},
                    TextCase{"BlankRowInside", "#\n\n#\n", true, "#\n.\n#\n"},
                    TextCase{"Empty", "", false, ""}, TextCase{"OnlyNewlines", "\n\n", false, ""},
                    TextCase{"OtherCharacter", "#.x\n", false, ""},
                    TextCase{"Blank", "# .\n", false, ""},
                    TextCase{"Address", "0x00060F00", false, ""}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(GlyphTextRoundTrip, ARealLayoutsGlyphComesBackPixelForPixel) {
    GlyphBitmap glyph(16, 18);
    for (int32_t i = 0; i < 18; ++i) {
        // With the next line this draws two crossing diagonals, which start over at row 16.
        glyph.Set(i % 16, i, true);
        glyph.Set(15 - i % 16, i, true);
    }
    // GlyphFromText returns an optional; an empty one never equals a bitmap, so a refusal fails
    // here too.
    EXPECT_EQ(GlyphFromText(glyph.ToText()), glyph);
}

} // namespace
} // namespace zemlo
