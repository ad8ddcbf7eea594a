/*
 * Paints pages of image bytes into an in-memory control and compares the raster pixel by pixel
 * with a second, independent calculation from the file bytes. Painting parses the address text
 * into the state's page address, and the expected picture is worked out from that state, so the
 * comparison has to follow the paint. The pointer tests need no paint: a mouse move records the
 * hovered strip, and the selection then combines it with the address text passed in.
 */
#include "views/MemoryView.h"

#include "model/Geometry.h"
#include "support/OpenImage.h"
#include "support/Pictures.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::OpenImage;

InMemoryImageControl MemoryControl() {
    return {272, 44, 128, 261};
}

// What the view must show at (x, y): the grid over the strips, else the byte's bit.
Color ExpectedPixel(const EditorState& state, const std::vector<uint8_t>& file, int32_t x,
                    int32_t y) {
    // The grid is decided first because it covers the bits beneath it; x 0 and y 0 carry no line.
    // Strips run down six rows before moving right: at height 20, pixel (24, 41) is column 3, row
    // 2, so strip 6 * 3 + 2 = 20 and byte 400 + 1 = 401 of the page.
    const int32_t height = state.GlyphHeight;
    if ((x % 8 == 0 && x > 0) || (y % height == 0 && y > 0)) {
        return kSilver;
    }
    const int64_t offset =
        int64_t{state.PageAddress} + (6 * (x / 8) + y / height) * height + y % height;
    // A page may begin before the file or run past its end; bytes outside show white, as zero bits
    // do.
    if (offset < 0 || offset >= static_cast<int64_t>(file.size())) {
        return kWhite;
    }
    return (file[static_cast<std::size_t>(offset)] & (0x80 >> (x % 8))) != 0 ? kBlack : kWhite;
}

// The fatal assertion stops at the first wrong pixel, but it leaves only this helper, not the test
// that called it.
void ExpectShowsThePage(const EditorState& state, ImageControl& control,
                        const std::vector<uint8_t>& file) {
    ASSERT_EQ(control.Height(), 6 * state.GlyphHeight);
    for (int32_t y = 0; y < control.Height(); ++y) {
        for (int32_t x = 0; x < control.Width(); ++x) {
            ASSERT_EQ(control.raster().Pixel(x, y), ExpectedPixel(state, file, x, y))
                << "at " << x << "," << y;
        }
    }
}

TEST(PaintMemoryViewTest, ShowsThePageUnderTheGrid) {
    std::vector<uint8_t> file = CountingBytes(5000);
    for (std::size_t i = 0; i < file.size(); i += 7) {
        file[i] = 0xFF;
    }
    for (const int32_t height : {6, 20, 42}) {
        OpenImage image(file);
        image.state.GlyphHeight = height;
        InMemoryImageControl control = MemoryControl();
        PaintMemoryView(image.state, control, "00000100");
        EXPECT_EQ(image.state.PageAddress, 0x100);
        // Only the control's height follows the glyph height; the raster keeps its 261 rows,
        // enough for the tallest page here, 6 * 42 = 252.
        EXPECT_EQ(control.raster().Height(), 261);
        ExpectShowsThePage(image.state, control, file);
    }
}

TEST(PaintMemoryViewTest, DefaultsAtTheStartPage) {
    // 16 columns of 6 strips make 96, so the file ends exactly with the page's last byte.
    OpenImage image(std::vector<uint8_t>(0x00060F00 + 96 * 20, 0));
    InMemoryImageControl control = MemoryControl();
    PaintMemoryView(image.state, control, "00060F00");
    EXPECT_EQ(control.Width(), 128);
    EXPECT_EQ(control.Height(), 120);
    EXPECT_EQ(control.Left(), 272);
    EXPECT_EQ(control.Top(), 44);
    const Raster& raster = control.raster();
    for (int32_t y = 1; y < 120; ++y) {
        EXPECT_EQ(raster.Pixel(3, y), y % 20 == 0 ? kSilver : kWhite) << y;
    }
    for (int32_t x = 1; x < 128; ++x) {
        EXPECT_EQ(raster.Pixel(x, 3), x % 8 == 0 ? kSilver : kWhite) << x;
    }
}

TEST(PaintMemoryViewTest, FullByteUnderAndBelowAHorizontalGridLine) {
    // Strip column 3, row 2 at H 20: index 20, bytes 400..419.
    std::vector<uint8_t> file(96 * 20, 0);
    file[400] = 0xFF; // line 0: under the grid line y 40
    file[401] = 0xFF; // line 1
    OpenImage image(file);
    InMemoryImageControl control = MemoryControl();
    PaintMemoryView(image.state, control, "0");
    EXPECT_EQ(test::Picture(control.raster(), 24, 40, 8, 2), test::Lines({"oooooooo", "o#######"}));
}

TEST(PaintMemoryViewTest, ShrinkingThenGrowingShowsNoEarlierPage) {
    OpenImage image(std::vector<uint8_t>(5000, 0xFF));
    InMemoryImageControl control = MemoryControl();
    image.state.GlyphHeight = 42;
    PaintMemoryView(image.state, control, "0");
    image.state.GlyphHeight = 6;
    PaintMemoryView(image.state, control, "0");
    EXPECT_EQ(control.Height(), 36);
    image.state.GlyphHeight = 42;
    // Read as a signed 32-bit value this is -4096; the page spans 96 * 42 = 4032 bytes, so its
    // last byte is at -65.
    PaintMemoryView(image.state, control, "FFFFF000"); // all before the start: blank
    ExpectShowsThePage(image.state, control, image.Bytes());
}

TEST(PaintMemoryViewTest, TextThatIsNoAddressShowsTheStart) {
    OpenImage image(CountingBytes(3000));
    InMemoryImageControl control = MemoryControl();
    PaintMemoryView(image.state, control, "zz");
    EXPECT_EQ(image.state.PageAddress, 0);
    ExpectShowsThePage(image.state, control, image.Bytes());
}

TEST(MemoryViewPointerTest, ClickSelectsTheHoveredStripUnderTheTextNow) {
    OpenImage image(CountingBytes(64));
    Image1MouseMove(image.state, 8, 0);
    EXPECT_EQ(image.state.HoverColumn, 1);
    EXPECT_EQ(image.state.HoverRow, 0);
    SelectHoveredStrip(image.state, "00000200");
    EXPECT_EQ(image.state.SelectedColumn, 1);
    EXPECT_EQ(image.state.SelectedRow, 0);
    EXPECT_EQ(image.state.PageAddress, 0x200);
    EXPECT_EQ(image.state.SymbolAddress, 0x200 + 6 * 20);
    // Column 21 / 8 = 2 and row 67 / 20 = 3 give strip 6 * 2 + 3 = 15, hence 15 * 20 = 300.
    Image1MouseMove(image.state, 21, 67);
    SelectHoveredStrip(image.state, "0");
    EXPECT_EQ(image.state.SymbolAddress, 300);
}

} // namespace
} // namespace zemlo
