/*
 * Draws glyph bytes into an in-memory image control and compares the pixels, the control's
 * placement and the label text with worked-out values. The ShowPreview tests set address, glyph
 * size or layout on the editor state, make the call, then read back the control, its raster and
 * the label. Calls on one control share its raster, so a later call has to clear what an earlier
 * one drew. In the picture strings '#' stands for black and '.' for white.
 */
#include "views/Preview.h"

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

// The values are left, top, width and height. The tests make a new control each time because
// ShowPreview moves and resizes it.
InMemoryImageControl PreviewControl() {
    return {56, 48, 33, 42};
}

TEST(DrawByteTest, SetsOnlyTheSetBitsAtTheStripPlace) {
    EditorState state;
    SetFormCreateDefaults(state);
    InMemoryImageControl control(0, 0, 128, 261);
    DrawByte(state, control, 0x81, 3, 2, 5);
    const Raster& raster = control.raster();
    for (int32_t y = 0; y < raster.Height(); ++y) {
        for (int32_t x = 0; x < raster.Width(); ++x) {
            // 0x81 has just its highest and lowest bits set, so one row gets the two ends of an
            // 8-pixel run, x 40 and 47. Scanning the whole raster also catches stray pixels
            // elsewhere.
            const bool set = y == 43 && (x == 40 || x == 47);
            ASSERT_EQ(raster.Pixel(x, y), set ? kBlack : kWhite) << x << "," << y;
        }
    }
}

// Width and height here are the glyph's, width in bytes of 8 pixels; the last four fields are what
// the control must report after the call.
struct PreviewCase {
    const char* name;
    int32_t width;
    int32_t height;
    const char* layout;
    int32_t controlWidth;
    int32_t controlHeight;
    int32_t left;
    int32_t top;
};

class PreviewPlacementTest : public testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewPlacementTest, SizeAndPlace) {
    const PreviewCase& c = GetParam();
    OpenImage image(CountingBytes(64));
    image.state.GlyphWidth = c.width;
    image.state.GlyphHeight = c.height;
    image.state.LayoutMode = c.layout;
    InMemoryImageControl control = PreviewControl();
    RecordingText label4;
    ShowPreview(image.state, control, label4);
    EXPECT_EQ(control.Width(), c.controlWidth);
    EXPECT_EQ(control.Height(), c.controlHeight);
    EXPECT_EQ(control.Left(), c.left);
    EXPECT_EQ(control.Top(), c.top);
    // Only the control shrinks or grows to the glyph; its raster keeps the 33 by 42 it was created
    // with.
    EXPECT_EQ(control.raster().Width(), 33);
    EXPECT_EQ(control.raster().Height(), 42);
}

// The expected places keep the glyph centred on x 72, y 68, with halves rounded down: height 19
// gives 68 - 9 = 59. In the subtitle layout the size is 16 by 18 even though the state says 4 by
// 42.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewPlacementTest,
    testing::Values(PreviewCase{"Defaults", 1, 20, kLayoutOrd, 8, 20, 68, 58},
                    PreviewCase{"OddHeight", 1, 19, kLayoutOrd, 8, 19, 68, 59},
                    PreviewCase{"Largest", 4, 42, kLayoutOrd, 32, 42, 56, 47},
                    PreviewCase{"Subtitle", 4, 42, kLayoutSub, 16, 18, 64, 59}),
    [](const testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

TEST(ShowPreviewTest, NamesTheAddressAndShowsEveryGlyphPixel) {
    const std::vector<uint8_t> file = CountingBytes(300);
    for (const char* layout : {kLayoutOrd, kLayoutSub}) {
        OpenImage image(file, 250); // the glyph runs past the end of the file
        image.state.GlyphWidth = 3;
        image.state.GlyphHeight = 21;
        image.state.LayoutMode = layout;
        InMemoryImageControl control = PreviewControl();
        RecordingText label4;
        ShowPreview(image.state, control, label4);
        EXPECT_EQ(label4.text, "Symbol at : 0x000000FA");
        const GlyphSize size = GlyphPixelSize(image.state);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                const BitAddress at = GlyphPixelToBit(image.state, x, y);
                // This test must come before the lookup below, since a negative or too large
                // offset would index outside the vector. From address 250 the file has 50 bytes
                // left, while a 3 by 21 glyph needs 63.
                const bool inside = at.offset >= 0 && at.offset < 300;
                const bool set =
                    inside && (file[static_cast<std::size_t>(at.offset)] & BitMask(at.bit));
                ASSERT_EQ(control.raster().Pixel(x, y), set ? kBlack : kWhite)
                    << layout << " " << x << "," << y;
            }
        }
    }
}

TEST(ShowPreviewTest, ALargerGlyphShowsNothingOfTheEarlierOne) {
    OpenImage image(std::vector<uint8_t>(200, 0xFF));
    InMemoryImageControl control = PreviewControl();
    RecordingText label4;
    image.state.GlyphWidth = 4;
    image.state.GlyphHeight = 42;
    // 4 * 42 = 168 bytes fit in the 200, so this call blackens the full 32 by 42 area that the
    // last call must clean.
    ShowPreview(image.state, control, label4);
    image.state.SymbolAddress = 190; // 10 bytes of 0xFF, then past the end
    image.state.GlyphWidth = 1;
    image.state.GlyphHeight = 6;
    ShowPreview(image.state, control, label4);
    image.state.GlyphWidth = 4;
    image.state.GlyphHeight = 42;
    ShowPreview(image.state, control, label4);
    // Bytes run down an 8-pixel strip, so 190 to 199 fill rows 0 to 9 of the first strip. Row 9
    // ends at x 7, and row 10 is already past the file.
    EXPECT_EQ(test::Picture(control.raster(), 0, 9, 9, 2), test::Lines({"########.", "........."}));
    EXPECT_EQ(test::Picture(control.raster(), 0, 41, 32, 1), std::string(32, '.') + "\n");
}

TEST(ShowPreviewTest, NegativeAddressInTheLabel) {
    OpenImage image(CountingBytes(8), -1);
    InMemoryImageControl control = PreviewControl();
    RecordingText label4;
    ShowPreview(image.state, control, label4);
    // The address is printed as 32 unsigned bits, so -1 becomes eight F digits.
    EXPECT_EQ(label4.text, "Symbol at : 0xFFFFFFFF");
    // Row 0 lies before the start; row 1 is byte 0 (0x00), row 2 byte 1 (0x01).
    EXPECT_EQ(test::Picture(control.raster(), 0, 0, 8, 3),
              test::Lines({"........", "........", ".......#"}));
}

} // namespace
} // namespace zemlo
