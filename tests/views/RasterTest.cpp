/*
 * Exercises the raster's drawing calls on tiny images and compares the result as text pictures,
 * where '#' is black, 'o' silver, '.' white and '?' another colour. Pen and brush are set first
 * and stay in force for later calls; lines run from the MoveTo point to the LineTo point. The far
 * edge or end point is left out, and drawing outside the image has no effect.
 */
#include "views/Raster.h"
#include "support/Pictures.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::Lines;
using test::Picture;

TEST(RasterTest, StartsWhite) {
    const Raster raster(3, 2);
    EXPECT_EQ(Picture(raster, 0, 0, 3, 2), Lines({"...", "..."}));
}

TEST(RasterTest, RectangleOutlinesInPenAndFillsInBrushExcludingTheFarEdges) {
    Raster raster(6, 5);
    raster.SetPen(kSilver);
    raster.SetBrush(kBlack);
    // Covers x 1 to 4 and y 0 to 3; the one-pixel outline leaves a 2 by 2 inside for the brush.
    raster.Rectangle(1, 0, 5, 4);
    EXPECT_EQ(Picture(raster, 0, 0, 6, 5),
              Lines({".oooo.", ".o##o.", ".o##o.", ".oooo.", "......"}));
}

TEST(RasterTest, RectangleIsClippedAtEveryEdge) {
    Raster raster(4, 3);
    raster.SetPen(kSilver);
    raster.SetBrush(kBlack);
    // The left and top outlines fall outside and are lost, not moved to the image's edge, so the
    // corner shows brush colour. What remains is the right edge at x 2 and the bottom edge at y 1.
    raster.Rectangle(-2, -2, 3, 2);
    EXPECT_EQ(Picture(raster, 0, 0, 4, 3), Lines({"##o.", "ooo.", "...."}));
    raster.Rectangle(2, 1, 100, 100);
    EXPECT_EQ(Picture(raster, 0, 0, 4, 3), Lines({"##o.", "oooo", "..o#"}));
}

TEST(RasterTest, EmptyRectangleDrawsNothing) {
    Raster raster(3, 3);
    raster.SetPen(kBlack);
    raster.Rectangle(1, 1, 1, 3);
    // Right and bottom lie before left and top here; the corners are not swapped into order.
    raster.Rectangle(2, 2, 1, 1);
    EXPECT_EQ(Picture(raster, 0, 0, 3, 3), Lines({"...", "...", "..."}));
}

TEST(RasterTest, LinesExcludeTheirEndPoint) {
    Raster raster(5, 4);
    raster.SetPen(kSilver);
    raster.MoveTo(0, 1);
    raster.LineTo(4, 1);
    raster.MoveTo(2, 3);
    raster.LineTo(2, 0); // upwards: 3, 2, 1 but not 0
    EXPECT_EQ(Picture(raster, 0, 0, 5, 4), Lines({".....", "oooo.", "..o..", "..o.."}));
}

TEST(RasterTest, LinesAreClipped) {
    Raster raster(3, 3);
    raster.SetPen(kBlack);
    raster.MoveTo(-5, 1);
    raster.LineTo(50, 1);
    raster.MoveTo(1, -100);
    raster.LineTo(1, 1000000);
    raster.MoveTo(7, 0);
    // A line wholly beside the image must leave no trace at the nearest column.
    raster.LineTo(7, 3);
    EXPECT_EQ(Picture(raster, 0, 0, 3, 3), Lines({".#.", "###", ".#."}));
}

TEST(RasterTest, PixelsReadBackExactlyAndOutsideIsNeverWritten) {
    Raster raster(2, 2);
    raster.SetPixel(1, 0, 0x123456);
    raster.SetPixel(-1, 0, kBlack);
    // In memory stored row by row, an unchecked x of 2 would land on (0, 1), which the picture
    // below would show.
    raster.SetPixel(2, 0, kBlack);
    raster.SetPixel(0, 2, kBlack);
    EXPECT_EQ(raster.Pixel(1, 0), 0x123456u);
    EXPECT_EQ(Picture(raster, 0, 0, 2, 2), Lines({".?", ".."}));
}

TEST(RasterTest, MemoryIsRgbxOnLittleEndian) {
    Raster raster(1, 1);
    raster.SetPixel(0, 0, 0x00332211); // blue 0x33, green 0x22, red 0x11
    const auto* bytes = reinterpret_cast<const uint8_t*>(raster.Data());
    EXPECT_EQ(bytes[0], 0x11); // R
    EXPECT_EQ(bytes[1], 0x22); // G
    EXPECT_EQ(bytes[2], 0x33); // B
    EXPECT_EQ(bytes[3], 0xFF); // X: opaque, as the format requires
    // The opaque fourth byte stays in memory only: Pixel gives the colour back with its top byte
    // zero.
    EXPECT_EQ(raster.Pixel(0, 0), 0x00332211u);
}

} // namespace
} // namespace zemlo
