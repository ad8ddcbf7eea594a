// Fitting a font's glyphs into the layout's cell.

#include "fonts/Fitting.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

GlyphBitmap Picture(const std::vector<std::string>& rows) {
    GlyphBitmap glyph(static_cast<int32_t>(rows.at(0).size()), static_cast<int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            glyph.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), rows[y][x] == '#');
        }
    }
    return glyph;
}

// A cell-sized glyph lands bit for bit; a smaller one keeps its place against the baseline
// (ascent 4: rows 0-3 above it); ink beyond the cell is clipped and its code listed.
TEST(Fitting, PlacesAgainstTheBaselineAndListsClipped) {
    LoadedFont font;
    font.first = 100;
    font.ascent = 4;
    const GlyphBitmap full =
        Picture({"#......#", "........", "...##...", "........", "........", "#......#"});
    font.glyphs = {
        {full, 0, 4},                      // the whole 8 x 6 cell
        {Picture({"##", "##"}), 1, 2},     // 2 x 2 sitting on the baseline at x 1
        {Picture({"#", "#", "#"}), 7, 1},  // straddles the baseline at the right edge
        {Picture({"###"}), 6, 4},          // one pixel past the right edge
        {Picture({"#", "#", "#"}), 0, -1}, // descends below the cell's bottom row
        {Picture({"#"}), -1, 4},           // left of the cell
    };
    const FittedGlyphs fitted = FitGlyphs(font, GlyphLayout::Ord(1, 6));
    ASSERT_EQ(fitted.glyphs.size(), 6U);
    EXPECT_EQ(fitted.glyphs[0], full);
    EXPECT_EQ(fitted.glyphs[1].ToText(), "........\n........\n.##.....\n.##.....\n........\n"
                                         "........\n");
    EXPECT_EQ(fitted.glyphs[2].ToText(), "........\n........\n........\n.......#\n.......#\n"
                                         ".......#\n");
    EXPECT_EQ(fitted.glyphs[3].ToText(), "......##\n........\n........\n........\n........\n"
                                         "........\n");
    EXPECT_EQ(fitted.glyphs[4].ToText(), "........\n........\n........\n........\n........\n"
                                         "#.......\n");
    EXPECT_TRUE(fitted.glyphs[5].IsBlank());
    EXPECT_EQ(fitted.clipped, (std::vector<uint32_t>{103, 104, 105}));
}

} // namespace
} // namespace zemlo
