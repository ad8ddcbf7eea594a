#include "scan/EdgePhase.h"
#include "model/ImageFile.h"
#include "scan/RealFonts.h"
#include "support/TempDir.h"

// Std
#include <string>
#include <vector>

// GTest
#include <gtest/gtest.h>

namespace zemlo::scan {
namespace {

// A run of a console font's glyphs between two stretches of text (never a zero byte, so the
// edges show), reported as found from glyph `from` on and `rows` rows off its true boundary;
// where the edges settle it.
struct EdgeCase {
    const char* font;
    GlyphLayout layout;
    std::size_t first;
    std::size_t count;
    int64_t from;     // the first glyph reported, counted from the table's first
    int32_t rows;     // how far the reported boundary lies from the true one
    int32_t expected; // rows off the true boundary once settled
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.font << " glyphs " << c.first << "+" << c.count << " reported from " << c.from << " "
         << c.rows << " rows off";
}

class EdgePhaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgePhaseTest, SettlesWhereTheEdgesShow) {
    const EdgeCase& c = GetParam();
    const test::ConsoleFont font = test::ReadConsoleFont(c.font);
    std::vector<uint8_t> bytes = test::FileSlice("/usr/share/common-licenses/GPL-3", 1000, 5001);
    const auto offset = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> table = test::TableBytes(font, c.layout, c.first, c.count);
    bytes.insert(bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> tail =
        test::FileSlice("/usr/share/common-licenses/GPL-2", 1000, 5000);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    const int64_t size = c.layout.ByteCount();
    FoundFont found{offset + c.from * size + c.rows, c.layout,
                    static_cast<int64_t>(c.count) - c.from, 0.9};
    SettleGlyphBoundary(image, found);
    EXPECT_EQ(found.offset, offset + c.from * size + c.expected);
    EXPECT_EQ(found.glyphs, static_cast<int64_t>(c.count) - c.from);
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleFonts, EdgePhaseTest,
    ::testing::Values(
        // The whole table (up to 'z'), at its boundary or a row or two off: the text on both
        // sides shows it.
        EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 32, 91, 0, 0, 0},
        EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 32, 91, 0, 1, 0},
        EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 32, 91, 0, -2, 0},
        EdgeCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 32, 91, 0, 2, 0},
        // Found from the table's middle, so the bytes before the report are more glyphs; the last
        // glyph ('y') inks rows the others leave blank. Nothing moves it.
        EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 32, 90, 20, 0, 0},
        EdgeCase{"Lat2-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 32, 90, 20, 0, 0},
        EdgeCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 32, 90, 20, 0, 0}));

// How far the edges move a table of `font`'s glyphs `first` to `first + count - 1`, written
// between `before` and `after` and reported from glyph `from` on at its true boundary: 0 where
// they leave it.
int64_t SettledShift(const std::vector<uint8_t>& before, const char* font, GlyphLayout layout,
                     std::size_t first, std::size_t count, const std::vector<uint8_t>& after,
                     int64_t from = 0) {
    std::vector<uint8_t> bytes = before;
    const std::vector<uint8_t> table =
        test::TableBytes(test::ReadConsoleFont(font), layout, first, count);
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    const int64_t reported = static_cast<int64_t>(before.size()) + from * layout.ByteCount();
    FoundFont found{reported, layout, static_cast<int64_t>(count) - from, 0.95};
    SettleGlyphBoundary(image, found);
    return found.offset - reported;
}

// A table between the end of a gzip stream and padding: the stream's last two bytes, the high
// bytes of its length, are zero, as a Terminus glyph's last rows are. That is no sign that the
// table starts two bytes earlier.
TEST(EdgePhaseTest, ZerosEndingAGzipStreamDoNotMoveIt) {
    const std::vector<uint8_t> stream =
        test::GzipBytes(test::FileSlice("/usr/share/common-licenses/GPL-3", 0, 30000));
    ASSERT_EQ(stream[stream.size() - 2], 0);
    ASSERT_EQ(stream[stream.size() - 1], 0);
    EXPECT_EQ(SettledShift(stream, "Greek-Terminus24x12.psf.gz", GlyphLayout::Ord(2, 24), 32, 128,
                           std::vector<uint8_t>(4096, 0)),
              0);
}

// A table whose first glyph (Terminus' section sign, inked in rows the others leave blank) its
// growth left out, reported from the second one, between code and padding: the 16-byte aligned
// offset two rows before the report lies inside the first glyph's ink, not after padding, so it
// is no likelier a start than any other.
TEST(EdgePhaseTest, AlignedOffsetInsideAGlyphDoesNotMoveIt) {
    const std::vector<uint8_t> text =
        test::FileSlice("/usr/share/common-licenses/GPL-3", 1000, 5012);
    ASSERT_EQ((text.size() + 14 - 2) % 16, 0U);
    EXPECT_EQ(SettledShift(text, "Lat38-Terminus14.psf.gz", GlyphLayout::Ord(1, 14), 21, 166,
                           std::vector<uint8_t>(4096, 0), 1),
              0);
}

// Between stretches of erased flash, a table reported from its second glyph: its last glyph's
// stroke runs down into rows the others leave blank. Bytes neither 0x00 nor 0xFF are no erased
// flash, so giving them up at the end does not pay for a slide two rows back.
TEST(EdgePhaseTest, StrokesBesideErasedFlashAreNoFiller) {
    const std::vector<uint8_t> erased(5001, 0xFF);
    EXPECT_EQ(SettledShift(erased, "FullCyrSlav-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 15, 173,
                           std::vector<uint8_t>(4096, 0xFF), 1),
              0);
}

// A table between a few bytes of padding after text and a shared library's header, which reads
// like more glyphs: its last glyph's strokes run down into rows the others leave blank, like the
// header's bytes. That edge is unsure, and its bytes do not pay for a slide three rows back.
TEST(EdgePhaseTest, EdgeBesideMoreGlyphLikeBytesDoesNotMoveIt) {
    std::vector<uint8_t> before = test::FileSlice("/usr/share/common-licenses/GPL-3", 1000, 5001);
    before.resize(before.size() + 7, 0);
    EXPECT_EQ(SettledShift(before, "FullGreek-TerminusBold20x10.psf.gz", GlyphLayout::Ord(2, 20),
                           166, 131,
                           test::FileSlice("/usr/lib/x86_64-linux-gnu/libz.so.1", 0, 4096)),
              0);
}

// A known miss: the slide that would take in the last glyph's descender ('y' inks the last row)
// is refused, as that byte looks like filler; the text given up at the start does not outweigh it.
INSTANTIATE_TEST_SUITE_P(DISABLED_KnownMisses, EdgePhaseTest,
                         ::testing::Values(EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16),
                                                    32, 90, 0, -2, 0}));

} // namespace
} // namespace zemlo::scan
