/*
 * Checks the enlarged glyph view, in which each glyph pixel becomes an 8 by 8 cell. ShowEditor
 * sizes, places and paints the control from the state; the tests compare it with an expected image
 * computed separately from the file's bytes. Image3MouseMove turns a point in that view into a
 * byte address and bit, and RepaintCell changes one cell of a picture ShowEditor has already
 * drawn. Bit numbers count from the left, so bit 7 is the byte's lowest-valued bit.
 */
#include "views/ZoomedEditor.h"

#include "model/Geometry.h"
#include "support/OpenImage.h"
#include "support/Pictures.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::OpenImage;
using test::RecordingText;

// The editor control at its place in the main window.
InMemoryImageControl EditorControl() {
    // Left, top, width and height. The size is just enough for the largest glyph: 4 bytes * 8 bits
    // * 8 pixels = 256 across, and 42 rows * 8 = 336 down.
    return {8, 112, 256, 336};
}

// What the editor must show at (x, y): grid on the top row and left column of every cell but
// the first, otherwise the glyph pixel's bit read straight from the file's bytes.
Color ExpectedPixel(const EditorState& state, const std::vector<uint8_t>& file, int32_t x,
                    int32_t y) {
    // The grid is tested first because it covers the glyph: a set bit does not show on a grid
    // line. Column 0 and row 0 carry no line, so x 0 to 7 shows bit 0 and x 8 is silver.
    if ((x % 8 == 0 && x > 0) || (y % 8 == 0 && y > 0)) {
        return kSilver;
    }
    const BitAddress at = GlyphPixelToBit(state, x / 8, y / 8);
    // The negative test has to come first; cast to an unsigned size, -1 would become a huge
    // number.
    if (at.offset < 0 || static_cast<std::size_t>(at.offset) >= file.size()) {
        return kWhite;
    }
    return (file[static_cast<std::size_t>(at.offset)] & BitMask(at.bit)) != 0 ? kBlack : kWhite;
}

// Compares just the control's area, as the raster may be larger. ASSERT_EQ needs a function
// returning void, and a mismatch leaves only this helper: the calling test goes on.
void ExpectShowsTheFile(const EditorState& state, const ImageControl& control, const Raster& raster,
                        const std::vector<uint8_t>& file) {
    for (int32_t y = 0; y < control.Height(); ++y) {
        for (int32_t x = 0; x < control.Width(); ++x) {
            ASSERT_EQ(raster.Pixel(x, y), ExpectedPixel(state, file, x, y))
                << "at " << x << "," << y;
        }
    }
}

struct PlacementCase {
    const char* name;
    int32_t width;
    int32_t height;
    const char* layout;
    int32_t controlWidth;
    int32_t controlHeight;
    int32_t left;
    int32_t top;
    int32_t horizontalLines;
    int32_t verticalLines;
};

class EditorPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(EditorPlacementTest, SizePlaceAndGrid) {
    const PlacementCase& c = GetParam();
    // Zero bytes leave the cells white, so a row or column that is silver throughout can only be a
    // grid line.
    OpenImage image(std::vector<uint8_t>(512, 0));
    image.state.GlyphWidth = c.width;
    image.state.GlyphHeight = c.height;
    image.state.LayoutMode = c.layout;
    InMemoryImageControl control = EditorControl();
    ShowEditor(image.state, control);
    EXPECT_EQ(control.Width(), c.controlWidth);
    EXPECT_EQ(control.Height(), c.controlHeight);
    EXPECT_EQ(control.Left(), c.left);
    EXPECT_EQ(control.Top(), c.top);
    const Raster& raster = control.raster();
    EXPECT_EQ(raster.Width(), 256);
    EXPECT_EQ(raster.Height(), 336);
    int32_t fullRows = 0;
    for (int32_t y = 0; y < control.Height(); ++y) {
        bool silver = true;
        for (int32_t x = 0; x < control.Width(); ++x) {
            // One pixel of another colour rules the row out, so vertical lines crossing a white
            // row do not count as a horizontal one.
            silver = silver && raster.Pixel(x, y) == kSilver;
        }
        fullRows += silver ? 1 : 0;
    }
    int32_t fullColumns = 0;
    for (int32_t x = 0; x < control.Width(); ++x) {
        bool silver = true;
        for (int32_t y = 0; y < control.Height(); ++y) {
            silver = silver && raster.Pixel(x, y) == kSilver;
        }
        fullColumns += silver ? 1 : 0;
    }
    EXPECT_EQ(fullRows, c.horizontalLines);
    EXPECT_EQ(fullColumns, c.verticalLines);
    // Pen and brush left behind are part of the expected result, not just the pixels.
    EXPECT_EQ(raster.Pen(), kSilver);
    EXPECT_EQ(raster.Brush(), kBlack);
}

// Lines separate cells, so there is one fewer than cells: 64 / 8 - 1 = 7 vertical and 160 / 8 - 1
// = 19 horizontal by default. Places keep the centre at x 132, y 280, as in 132 - 64 / 2 = 100.
// The subtitle layout ignores the 3 by 7 and shows 16 by 18 cells.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorPlacementTest,
    testing::Values(PlacementCase{"Defaults", 1, 20, kLayoutOrd, 64, 160, 100, 200, 19, 7},
                    PlacementCase{"Largest", 4, 42, kLayoutOrd, 256, 336, 4, 112, 41, 31},
                    PlacementCase{"W2H19", 2, 19, kLayoutOrd, 128, 152, 68, 204, 18, 15},
                    PlacementCase{"Subtitle", 3, 7, kLayoutSub, 128, 144, 68, 208, 17, 15}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(ShowEditorTest, CellsArePixelExactInBothLayouts) {
    const std::vector<uint8_t> file = CountingBytes(400);
    for (const char* layout : {kLayoutOrd, kLayoutSub}) {
        OpenImage image(file, 37);
        image.state.GlyphWidth = 3;
        image.state.GlyphHeight = 23;
        image.state.LayoutMode = layout;
        InMemoryImageControl control = EditorControl();
        ShowEditor(image.state, control);
        ExpectShowsTheFile(image.state, control, control.raster(), file);
    }
}

TEST(ShowEditorTest, BytesOutsideTheFileAreWhite) {
    const std::vector<uint8_t> file(30, 0xFF);
    OpenImage image(file, 20); // rows 10..19 lie past the end
    InMemoryImageControl control = EditorControl();
    ShowEditor(image.state, control);
    const Raster& raster = control.raster();
    // Row 9 is byte 29, the last in the file. Adding 3 to both coordinates reads inside the cell,
    // clear of the grid lines.
    EXPECT_EQ(raster.Pixel(3, 9 * 8 + 3), kBlack);
    EXPECT_EQ(raster.Pixel(3, 10 * 8 + 3), kWhite);
    ExpectShowsTheFile(image.state, control, raster, file);
    image.state.SymbolAddress = -5; // rows 0..4 lie before the start
    ShowEditor(image.state, control);
    ExpectShowsTheFile(image.state, control, control.raster(), file);
    // With address -5, row 4 is offset -1 and row 5 is byte 0. The same control is reused, so row
    // 4, black before, must have been painted white.
    EXPECT_EQ(control.raster().Pixel(3, 4 * 8 + 3), kWhite);
    EXPECT_EQ(control.raster().Pixel(3, 5 * 8 + 3), kBlack);
}

TEST(ShowEditorTest, ALargerGlyphShowsNothingOfTheEarlierOne) {
    OpenImage image(std::vector<uint8_t>(200, 0xFF));
    InMemoryImageControl control = EditorControl();
    image.state.GlyphWidth = 4;
    image.state.GlyphHeight = 42;
    ShowEditor(image.state, control);
    image.state.GlyphWidth = 1;
    image.state.GlyphHeight = 6;
    ShowEditor(image.state, control);
    // The address lies beyond the 200 bytes, so any black pixel in the last picture would be left
    // over from the first two.
    image.state.SymbolAddress = 1000; // all blank now
    image.state.GlyphWidth = 4;
    image.state.GlyphHeight = 42;
    ShowEditor(image.state, control);
    ExpectShowsTheFile(image.state, control, control.raster(), image.Bytes());
}

TEST(Image3MouseMoveTest, NamesByteAndBit) {
    OpenImage image(CountingBytes(16), 0x00060F00);
    RecordingText label2;
    // Each coordinate is divided by the cell size: 21 / 8 = 2 is the bit and 45 / 8 = 5 the row,
    // added to the address.
    Image3MouseMove(image.state, label2, 21, 45);
    EXPECT_EQ(label2.text, "Address 0x00060F05 Bit - 2");
    EXPECT_EQ(image.state.PointerX, 21);
    EXPECT_EQ(image.state.PointerY, 45);
    EXPECT_EQ(image.state.PointerAddress, 0x00060F05);
    EXPECT_EQ(image.state.PointerBit, 2);
    // The row wraps to an unsigned byte, so -1 adds 255 and gives 0x00060FFF, while the bit keeps
    // its sign.
    Image3MouseMove(image.state, label2, -8, -8); // dragged out: row 255, bit -1
    EXPECT_EQ(label2.text, "Address 0x00060FFF Bit - -1");
}

TEST(RepaintCellTest, PaintsTheWholeCellWithTheRedrawsSilverOutline) {
    OpenImage image(CountingBytes(64));
    InMemoryImageControl control = EditorControl();
    ShowEditor(image.state, control);
    // Byte 3 is 0x03: its bit 7 (x 56..63) is set; any pixel of the cell names it.
    RepaintCell(control, 60, 3 * 8 + 4, false);
    // The point (60, 28) is rounded down to the cell's corner (56, 24). The outline closes all
    // four sides, including x 63 and y 31, where ShowEditor itself draws no grid line.
    EXPECT_EQ(test::Picture(control.raster(), 56, 24, 8, 8),
              test::Lines({"oooooooo", "o......o", "o......o", "o......o", "o......o", "o......o",
                           "o......o", "oooooooo"}));
    RepaintCell(control, 56, 24, true);
    EXPECT_EQ(control.raster().Pixel(59, 28), kBlack);
    EXPECT_EQ(control.raster().Pixel(63, 31), kSilver);
    // x 55 is the last column of the neighbouring cell, directly beside the repainted outline, so
    // painting one pixel too far would show here.
    EXPECT_EQ(control.raster().Pixel(55, 28), kBlack); // bit 6, set, is left alone
}

} // namespace
} // namespace zemlo
