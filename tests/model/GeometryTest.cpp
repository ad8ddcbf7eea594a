/*
 * Checks the arithmetic that turns page strips, memory view pixels and editor pointer positions
 * into byte addresses and bits, together with the navigation steps and glyph sizes. State builds
 * the input and stores one base address as both page and symbol address, so an expected value
 * reads as that base plus an offset. The pointer table also covers positions left of and above the
 * glyph, where rows and byte columns wrap at 8 bits. A nested loop then ties the pointer mapping
 * to GlyphPixelToBit for every position inside four glyph sizes.
 */
#include "model/Geometry.h"

#include "model/Wrap.h"

// Std
#include <limits>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

// Not zero, so a result that left out the base address would fail the comparisons.
constexpr int32_t P = 0x00060F00;

// Height comes before width, and width counts byte columns, not pixels: State(20, 2) is 20 rows of
// 16 pixels in the default layout.
EditorState State(int32_t height, int32_t width, const char* layout = kLayoutOrd) {
    EditorState state;
    state.GlyphHeight = height;
    state.GlyphWidth = width;
    state.LayoutMode = layout;
    state.PageAddress = P;
    state.SymbolAddress = P;
    return state;
}

TEST(WrapTest, AddsAcrossTheEndsSilently) {
    EXPECT_EQ(WrapAdd(std::numeric_limits<int32_t>::max(), 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(WrapSub(std::numeric_limits<int32_t>::min(), 1), std::numeric_limits<int32_t>::max());
    // 0x40000000 * 4 is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(WrapMul(0x40000000, 4), 0);
}

TEST(GeometryTest, StripsOfThePage) {
    // A page column holds six strips, so strip {2, 3} is number 2 * 6 + 3 = 15, and 15 * 20 bytes
    // gives 300.
    EXPECT_EQ(StripFirstByte(P, 20, {2, 3}), P + 300);
    for (int32_t r = 0; r < 6; ++r) {
        EXPECT_EQ(StripFirstByte(P, 20, {0, r}), P + 20 * r);
    }
    EXPECT_EQ(StripFirstByte(P, 36, {0, 1}), P + 36); // the second subtitle glyph
    // Strip {15, 5} is number 95 and starts at 1900; its last row, 19 further on, is byte 1919,
    // the last of the 96 * 20 bytes in the page.
    EXPECT_EQ(StripFirstByte(P, 20, {15, 5}) + 19, P + 96 * 20 - 1);
}

TEST(GeometryTest, MemoryViewPointerToStrip) {
    // A strip is 8 pixels wide and one glyph height tall: 21 / 8 = 2 and 67 / 20 = 3.
    EXPECT_EQ(MemoryViewPointerToStrip(20, 21, 67), (Strip{2, 3}));
    EXPECT_EQ(MemoryViewPointerToStrip(20, 8, 0), (Strip{1, 0}));
    EXPECT_EQ(MemoryViewPointerToStrip(20, 7, 19), (Strip{0, 0}));
    EXPECT_EQ(MemoryViewPointerToStrip(20, 127, 6 * 20 - 1), (Strip{15, 5}));
    EXPECT_EQ(MemoryViewPointerToStrip(20, 40, 40), (Strip{5, 2})); // a grid line belongs below
    EXPECT_EQ(MemoryViewPointerToStrip(6, 0, 35), (Strip{0, 5}));
    EXPECT_EQ(MemoryViewPointerToStrip(42, 0, 251), (Strip{0, 5}));
    // Outside the view: truncation toward zero, no clamping.
    EXPECT_EQ(MemoryViewPointerToStrip(20, -9, -21), (Strip{-1, -1}));
    // Column 25 and row 15 lie beyond the 16 by 6 strips of a page and still come back as
    // computed, so a caller that needs a strip on the page has to check the range itself.
    EXPECT_EQ(MemoryViewPointerToStrip(20, 200, 300), (Strip{25, 15}));
}

TEST(GeometryTest, SelectedStripToGlyph) {
    EditorState state = State(20, 1);
    state.SelectedColumn = 2;
    state.SelectedRow = 3;
    EXPECT_EQ(SelectedStripToGlyph(state), P + 300);
}

TEST(GeometryTest, MemoryViewPixelIsTheStripByte) {
    // View pixel (21, 67) at H 20: byte P + 307, bit 5 (mask 0x04).
    const Strip strip = MemoryViewPointerToStrip(20, 21, 67);
    // The strip {2, 3} starts at 300 and 67 % 20 = 7 is the row inside it, which together give
    // 307.
    EXPECT_EQ(StripFirstByte(P, 20, strip) + 67 % 20, P + 307);
    EXPECT_EQ(0x80 >> (21 % 8), 0x04);
}

TEST(GeometryTest, GlyphPixelToBit) {
    // Pixel 12 lies in byte column 12 / 8 = 1, so the offset is 1 * 20 + 5 = 25, and the bit is 12
    // % 8 = 4, counted from the left.
    EXPECT_EQ(GlyphPixelToBit(State(20, 2), 12, 5), (BitAddress{P + 25, 4}));
    EXPECT_EQ(GlyphPixelToBit(State(20, 2), 0, 0), (BitAddress{P, 0}));
    EXPECT_EQ(GlyphPixelToBit(State(20, 2), 8, 0), (BitAddress{P + 20, 0}));
    EXPECT_EQ(GlyphPixelToBit(State(42, 4), 31, 41), (BitAddress{P + 167, 7}));
    // The subtitle layout stores two bytes a row: 4 * 2 + 9 / 8 = 9, bit 9 % 8 = 1. The width of 1
    // in the state plays no part.
    EXPECT_EQ(GlyphPixelToBit(State(36, 1, kLayoutSub), 9, 4), (BitAddress{P + 9, 1}));
    // Column-major order would give 1 * 20 + 4 = 24. The 9 shows that the layout name is matched
    // with its case and that another name gets the row-major formula.
    EXPECT_EQ(GlyphPixelToBit(State(20, 3, "ord"), 9, 4), (BitAddress{P + 9, 1})); // not "ORD"
}

// One pointer position and the bit it should name. The pointer moves in screen pixels, eight to a
// glyph pixel in both directions.
struct PointerCase {
    const char* name;
    int32_t height;
    int32_t width;
    const char* layout;
    int32_t x;
    int32_t y;
    int32_t offset; // relative to S
    // Counted from the leftmost pixel of the byte. Left of the glyph it goes below 0, so it must
    // not be used as a shift count unchecked.
    int32_t bit;
};

class EditorPointerTest : public testing::TestWithParam<PointerCase> {};

TEST_P(EditorPointerTest, GivesByteAndBit) {
    const PointerCase& c = GetParam();
    const EditorState state = State(c.height, c.width, c.layout);
    EXPECT_EQ(EditorPointerToBit(state, c.x, c.y), (BitAddress{P + c.offset, c.bit}));
}

// Division by 8 truncates toward zero, so -7 still gives row 0 while -8 gives row -1, which
// becomes 255 in 8 bits. Byte columns wrap the same way, and the bit is what remains after taking
// off 8 pixels per wrapped column: x = -64 is pixel -8, column -1 becomes 255, and -8 - 8 * 255 =
// -2048. RightOfGlyph shows that the width is no limit either: x = 70 is pixel 8, the first of a
// column the glyph does not have.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorPointerTest,
    testing::Values(PointerCase{"OrdWorkedExample", 20, 2, kLayoutOrd, 100, 45, 25, 4},
                    PointerCase{"SubWorkedExample", 36, 1, kLayoutSub, 77, 35, 9, 1},
                    PointerCase{"OrdLastPixelOfColumn0", 20, 2, kLayoutOrd, 63, 0, 0, 7},
                    PointerCase{"OrdFirstPixelOfColumn1", 20, 2, kLayoutOrd, 64, 0, 20, 0},
                    PointerCase{"SubLastPixelOfLeftByte", 36, 1, kLayoutSub, 63, 0, 0, 7},
                    PointerCase{"SubFirstPixelOfRightByte", 36, 1, kLayoutSub, 64, 0, 1, 0},
                    PointerCase{"OrdLargestCorner", 42, 4, kLayoutOrd, 255, 335, 167, 7},
                    PointerCase{"SubCorner", 36, 1, kLayoutSub, 127, 143, 35, 7},
                    PointerCase{"StatusExample", 20, 1, kLayoutOrd, 21, 45, 5, 2},
                    PointerCase{"AboveBySevenIsRow0", 20, 1, kLayoutOrd, 0, -7, 0, 0},
                    PointerCase{"AboveByEightIsRow255", 20, 1, kLayoutOrd, 0, -8, 255, 0},
                    PointerCase{"AboveByEightColumn1", 20, 2, kLayoutOrd, 70, -8, 255 + 20, 0},
                    PointerCase{"LeftBySevenIsBitZero", 20, 1, kLayoutOrd, -7, 0, 0, 0},
                    PointerCase{"LeftByEightIsBitMinusOne", 20, 1, kLayoutOrd, -8, 0, 0, -1},
                    PointerCase{"LeftBy63", 20, 1, kLayoutOrd, -63, 0, 0, -7},
                    PointerCase{"LeftBy64IsColumn255", 20, 1, kLayoutOrd, -64, 0, 255 * 20, -2048},
                    PointerCase{"RightOfGlyph", 20, 1, kLayoutOrd, 70, 0, 20, 0},
                    PointerCase{"SubAboveByEight", 36, 1, kLayoutSub, 0, -8, 510, 0}),
    [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST(GeometryTest, InsideTheEditorThePointerNamesTheGlyphPixel) {
    for (const EditorState& state :
         {State(19, 2), State(42, 4), State(6, 3), State(36, 1, kLayoutSub)}) {
        const GlyphSize size = GlyphPixelSize(state);
        for (int32_t y = 0; y < 8 * size.height; ++y) {
            for (int32_t x = 0; x < 8 * size.width; ++x) {
                // ASSERT ends the test at the first mismatch; with EXPECT one wrong formula would
                // report thousands of positions.
                ASSERT_EQ(EditorPointerToBit(state, x, y), GlyphPixelToBit(state, x / 8, y / 8))
                    << x << "," << y;
            }
        }
    }
}

TEST(GeometryTest, PointerNearTheLargestAddressWraps) {
    EditorState state = State(20, 1);
    state.SymbolAddress = std::numeric_limits<int32_t>::max();
    // Pointer row 8 is glyph row 1, and one byte past the largest address is the smallest. The
    // offset member holds the full address here, not a distance from the glyph.
    EXPECT_EQ(EditorPointerToBit(state, 0, 8).offset, std::numeric_limits<int32_t>::min());
}

TEST(GeometryTest, NavigationSteps) {
    // A page is 96 strips of one glyph height, whatever the glyph's width.
    EXPECT_EQ(PageStep(State(20, 1)), 96 * 20);
    EXPECT_EQ(PageStep(State(36, 1, kLayoutSub)), 96 * 36);
    EXPECT_EQ(GlyphStep(State(20, 2)), 40);
    EXPECT_EQ(GlyphStep(State(20, 4)), 80);
    EXPECT_EQ(ColumnStep(State(20, 4)), 20);
    // With a single byte column a glyph is one column long, so both steps agree.
    EXPECT_EQ(GlyphStep(State(20, 1)), ColumnStep(State(20, 1)));
    EXPECT_EQ(kByteStep, 1);
}

TEST(GeometryTest, GlyphSizes) {
    EXPECT_EQ(GlyphPixelSize(State(42, 4)).width, 32);
    EXPECT_EQ(GlyphPixelSize(State(42, 4)).height, 42);
    // The state asks for 6 rows and 3 byte columns, yet the subtitle layout keeps its fixed 16 by
    // 18.
    EXPECT_EQ(GlyphPixelSize(State(6, 3, kLayoutSub)).width, 16);
    EXPECT_EQ(GlyphPixelSize(State(6, 3, kLayoutSub)).height, 18);
}

} // namespace
} // namespace zemlo
