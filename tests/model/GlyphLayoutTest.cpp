/*
 * Checks the mapping between the pixels of a glyph and the bits that store them, for both byte
 * orders. A table of worked examples tests BitOf and PixelOf against fixed values. A walk over the
 * editor's layouts then shows that the two undo each other and that no pixel is missed or shared.
 * The remaining tests pin the sizes, the accepted ranges and how the byte index goes on outside
 * the glyph.
 */
#include "model/GlyphLayout.h"

// Std
#include <set>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

// Worked examples, counted by hand from the layouts' definitions: column-major "ORD" (all rows of
// byte column 0, then of column 1) and row-major "SUB" (two bytes a row), mask 0x80 leftmost.
struct PixelCase {
    const char* name;
    GlyphLayout layout;
    GlyphPixel pixel;
    // Holds a byte offset and a mask with exactly one bit set.
    GlyphBit bit;
};

class GlyphLayoutPixelTest : public testing::TestWithParam<PixelCase> {};

TEST_P(GlyphLayoutPixelTest, PixelToByteAndBack) {
    const PixelCase& c = GetParam();
    EXPECT_EQ(c.layout.BitOf(c.pixel), c.bit);
    int32_t bit = 0;
    // PixelOf takes a bit number while the table stores a mask, so the number is searched for:
    // mask 0x08 gives 4. The loop ends only because every mask in the table is one of the eight
    // single bits.
    while (BitMask(bit) != c.bit.mask) {
        ++bit;
    }
    EXPECT_EQ(c.layout.PixelOf(c.bit.offset, bit), c.pixel);
}

// Column-major offsets are column * rows + row: pixel {31, 41} of Ord(4, 42) is in column 3, so 3
// * 42 + 41 = 167. Row-major offsets are row * 2 + column: pixel {9, 4} gives 4 * 2 + 1 = 9, with
// mask 0x80 >> 1 = 0x40.
INSTANTIATE_TEST_SUITE_P(
    Table, GlyphLayoutPixelTest,
    testing::Values(
        PixelCase{"OrdTopLeft", GlyphLayout::Ord(2, 20), {0, 0}, {0, 0x80}},
        PixelCase{"OrdSecondColumnRow5", GlyphLayout::Ord(2, 20), {12, 5}, {25, 0x08}},
        PixelCase{"OrdLastPixelOfFirstColumn", GlyphLayout::Ord(2, 20), {7, 19}, {19, 0x01}},
        PixelCase{"OrdFirstPixelOfSecondColumn", GlyphLayout::Ord(2, 20), {8, 0}, {20, 0x80}},
        PixelCase{"OrdLargestCorner", GlyphLayout::Ord(4, 42), {31, 41}, {167, 0x01}},
        PixelCase{"OrdNarrowest", GlyphLayout::Ord(1, 6), {3, 5}, {5, 0x10}},
        PixelCase{"SubTopLeft", GlyphLayout::Sub(), {0, 0}, {0, 0x80}},
        PixelCase{"SubRightByteOfRow0", GlyphLayout::Sub(), {8, 0}, {1, 0x80}},
        PixelCase{"SubRow4", GlyphLayout::Sub(), {9, 4}, {9, 0x40}},
        PixelCase{"SubCorner", GlyphLayout::Sub(), {15, 17}, {35, 0x01}}),
    [](const testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// Gives the subtitle layout plus 4 widths times 37 heights, 149 layouts in all. The loop limits
// are the ones IsEditorSize accepts in the tests below, so both have to change together.
std::vector<GlyphLayout> EveryEditorLayout() {
    std::vector<GlyphLayout> layouts{GlyphLayout::Sub()};
    for (int32_t columns = 1; columns <= 4; ++columns) {
        for (int32_t rows = 6; rows <= 42; ++rows) {
            layouts.push_back(GlyphLayout::Ord(columns, rows));
        }
    }
    return layouts;
}

TEST(GlyphLayoutTest, EveryBitOfEveryLayoutShowsExactlyOnePixel) {
    for (const GlyphLayout& layout : EveryEditorLayout()) {
        // Pairs of x and y; a pixel reached from two bits is stored once and leaves the set too
        // small.
        std::set<std::pair<int32_t, int32_t>> seen;
        for (int32_t offset = 0; offset < layout.ByteCount(); ++offset) {
            for (int32_t bit = 0; bit < 8; ++bit) {
                const GlyphPixel pixel = layout.PixelOf(offset, bit);
                // The range is checked before the pixel goes into the set, because a stray pixel
                // could otherwise make up the count for a missing one.
                ASSERT_TRUE(pixel.x >= 0 && pixel.x < layout.Width() && pixel.y >= 0 &&
                            pixel.y < layout.Height())
                    << layout << " byte " << offset << " bit " << bit;
                ASSERT_EQ(layout.BitOf(pixel), (GlyphBit{offset, BitMask(bit)})) << layout;
                seen.insert({pixel.x, pixel.y});
            }
        }
        // There are as many bits as pixels, eight to a byte, so a full set of in-range pixels
        // means that each pixel has exactly one bit.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(layout.Width() * layout.Height()))
            << layout;
    }
}

TEST(GlyphLayoutTest, SizesAndRanges) {
    EXPECT_EQ(GlyphLayout::Sub().Width(), 16);
    EXPECT_EQ(GlyphLayout::Sub().Height(), 18);
    EXPECT_EQ(GlyphLayout::Sub().ByteCount(), 36);
    EXPECT_EQ(GlyphLayout::Ord(3, 34).ByteCount(), 102);
    EXPECT_EQ(GlyphLayout::Ord(3, 34).Width(), 24);
    EXPECT_TRUE(GlyphLayout::Ord(1, 6).IsEditorSize());
    EXPECT_TRUE(GlyphLayout::Ord(4, 42).IsEditorSize());
    // Each of these three goes one step past a limit: too few rows, too many columns, too many
    // rows.
    EXPECT_FALSE(GlyphLayout::Ord(1, 5).IsEditorSize());
    EXPECT_FALSE(GlyphLayout::Ord(5, 20).IsEditorSize());
    EXPECT_FALSE(GlyphLayout::Ord(1, 43).IsEditorSize());
    EXPECT_EQ(GlyphLayout::OrdFromPixels(24, 20), GlyphLayout::Ord(3, 20));
    // 12 pixels do not fill whole bytes, and the width is refused instead of rounded.
    EXPECT_EQ(GlyphLayout::OrdFromPixels(12, 20), std::nullopt);
    EXPECT_EQ(GlyphLayout::OrdFromPixels(0, 20), std::nullopt);
    EXPECT_NE(GlyphLayout::Ord(2, 18), GlyphLayout::Sub()); // same size, other byte order
}

TEST(GlyphLayoutTest, ByteIndexOutsideTheGlyphGoesOnWrapping) {
    // The editor's pointer mapping reduces rows to 8 bits and relies on the formula going on.
    EXPECT_EQ(GlyphLayout::Ord(1, 20).ByteIndex(0, 255), 255);
    EXPECT_EQ(GlyphLayout::Ord(2, 20).ByteIndex(255, 0), 255 * 20);
    // Two bytes a row, so row 255 starts at 255 * 2 = 510.
    EXPECT_EQ(GlyphLayout::Sub().ByteIndex(0, 255), 510);
    EXPECT_EQ(GlyphLayout::Ord(4, 0x40000000).ByteIndex(4, 0), 0); // 4 * 2^30 wraps to 0
}

} // namespace
} // namespace zemlo
