/*
 * Checks the conversion between stored glyph bytes and pixel bitmaps in both byte orders, the
 * bitmap's text form and its behaviour outside its bounds. Picture draws expected bitmaps from
 * strings, so decoded glyphs are compared with something readable. Decoding and encoding in the
 * same layout has to restore every byte. The table test runs the whole path, from a file through
 * bitmaps and back to bytes, with a glyph cut off by the end of the file.
 */
#include "model/GlyphBitmap.h"
#include "model/GlyphTable.h"
#include "model/ImageFile.h"

#include "support/TempDir.h"

// Std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::TempDir;

// A bitmap from a picture: one string per row, '#' set.
GlyphBitmap Picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row. Characters beyond that
    // width are lost, because Set ignores positions outside the bitmap.
    GlyphBitmap glyph(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            glyph.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), rows[y][x] == '#');
        }
    }
    return glyph;
}

TEST(GlyphBitmapTest, DecodesColumnMajorBytes) {
    // 16 x 6: the left byte column first (rows 0-5), then the right one.
    const std::vector<uint8_t> bytes{0x80, 0x40, 0x00, 0x00, 0x00, 0xFF,
                                     0x01, 0x00, 0x00, 0x00, 0x00, 0xF0};
    // Row 0 combines bytes 0 and 6: 0x80 sets pixel 0 and 0x01 sets pixel 15. Row 5 combines bytes
    // 5 and 11, and 0xFF with 0xF0 sets the first twelve pixels.
    const GlyphBitmap glyph = GlyphBitmap::Decode(GlyphLayout::Ord(2, 6), bytes);
    EXPECT_EQ(glyph, Picture({"#..............#", ".#..............", "................",
                              "................", "................", "############...."}));
}

TEST(GlyphBitmapTest, DecodesRowMajorSubtitleBytes) {
    std::vector<uint8_t> bytes(36, 0);
    bytes[0] = 0x80; // row 0, left byte
    bytes[3] = 0x01; // row 1, right byte
    // Byte 35 is 17 * 2 + 1, the right byte of the last row, and 0x03 sets its two rightmost
    // pixels, 14 and 15.
    bytes[35] = 0x03;
    const GlyphBitmap glyph = GlyphBitmap::Decode(GlyphLayout::Sub(), bytes);
    EXPECT_TRUE(glyph.Get(0, 0));
    EXPECT_TRUE(glyph.Get(15, 1));
    EXPECT_TRUE(glyph.Get(14, 17));
    EXPECT_TRUE(glyph.Get(15, 17));
    // The four pixels checked above are all that is set, so no bit landed anywhere else.
    EXPECT_EQ(glyph.SetCount(), 4);
}

TEST(GlyphBitmapTest, EncodeIsTheInverseOfDecodeInEveryLayout) {
    for (const GlyphLayout& layout : {GlyphLayout::Ord(1, 6), GlyphLayout::Ord(3, 34),
                                      GlyphLayout::Ord(4, 42), GlyphLayout::Sub()}) {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(layout.ByteCount()));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // 37 is odd, so the values do not repeat within 256 bytes. The largest layout here has
            // 168, and two swapped bytes would therefore show.
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        }
        // Starts as filler, not as a copy of the source, so the comparison rests on what Encode
        // stores.
        std::vector<uint8_t> again(bytes.size(), 0xAA);
        GlyphBitmap::Decode(layout, bytes).Encode(layout, again);
        EXPECT_EQ(again, bytes) << layout;
    }
}

TEST(GlyphBitmapTest, EncodeClearsWhatTheBitmapDoesNotCover) {
    // An 8 x 3 bitmap into an 8 x 6 cell: the rows below it store as clear.
    std::vector<uint8_t> bytes(6, 0xFF);
    // The target starts with all bits set, which makes the three cleared rows visible. The middle
    // row is 0x80 | 0x01 = 0x81.
    Picture({"########", "#......#", "########"}).Encode(GlyphLayout::Ord(1, 6), bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFF, 0x81, 0xFF, 0, 0, 0}));
}

TEST(GlyphBitmapTest, TextDrawsRowsInHashesAndDots) {
    EXPECT_EQ(Picture({"#.#", ".#."}).ToText(), "#.#\n.#.\n");
    EXPECT_EQ(GlyphBitmap(2, 0).ToText(), "");
}

TEST(GlyphBitmapTest, OutsideReadsClearAndIgnoresWrites) {
    GlyphBitmap glyph(4, 4);
    // Each write misses by a single step on one axis; valid positions run from 0 to 3.
    glyph.Set(-1, 0, true);
    glyph.Set(4, 0, true);
    glyph.Set(0, 4, true);
    EXPECT_TRUE(glyph.IsBlank());
    EXPECT_FALSE(glyph.Get(-1, -1));
    // A negative width is taken as 0.
    EXPECT_EQ(GlyphBitmap(-3, 5).Width(), 0);
}

TEST(GlyphTableTest, ReadsGlyphsBackToBackAndCountsTheCutOnes) {
    TempDir dir;
    // Three 8 x 6 glyphs from offset 2, the file ending inside the third.
    std::vector<uint8_t> file{0xEE, 0xEE, 1,    2,    3,    4,    5,    6,
                              0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xFF, 0xFF};
    const std::string name = dir.Write("image.bin", file);
    const ImageReader image(name);
    const GlyphTable table{2, GlyphLayout::Ord(1, 6), 3};
    const ReadGlyphs read = ReadGlyphTable(image, table);
    ASSERT_EQ(read.glyphs.size(), 3u);
    // The third glyph starts at 2 + 2 * 6 = 14 and the file ends at 16, so two of its six bytes
    // exist. It is counted as cut but still returned with the others.
    EXPECT_EQ(read.cut, 1);
    const std::vector<uint8_t> bytes = EncodeGlyphs(table.layout, read.glyphs);
    const std::vector<uint8_t> expected{1,    2,    3,    4,    5,    6, 0x10, 0x20, 0x30,
                                        0x40, 0x50, 0x60, 0xFF, 0xFF, 0, 0,    0,    0};
    EXPECT_EQ(bytes, expected); // past the end reads as 0, as in the editor
}

} // namespace
} // namespace zemlo
