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

// A table between the end of a gzip stream and padding: the stream's last two bytes, the high
// bytes of its length, are zero, as a Terminus glyph's last rows are. That is no sign that the
// table starts two bytes earlier.
TEST(EdgePhaseTest, ZerosEndingAGzipStreamDoNotMoveIt) {
    const test::ConsoleFont font = test::ReadConsoleFont("Greek-Terminus24x12.psf.gz");
    const GlyphLayout layout = GlyphLayout::Ord(2, 24);
    std::vector<uint8_t> bytes =
        test::GzipBytes(test::FileSlice("/usr/share/common-licenses/GPL-3", 0, 30000));
    ASSERT_EQ(bytes[bytes.size() - 2], 0);
    ASSERT_EQ(bytes[bytes.size() - 1], 0);
    const auto offset = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> table = test::TableBytes(font, layout, 32, 128);
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.resize(bytes.size() + 4096, 0);
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    FoundFont found{offset, layout, 128, 1.0};
    SettleGlyphBoundary(image, found);
    EXPECT_EQ(found.offset, offset);
}

// A table whose first glyph (Terminus' section sign, inked in rows the others leave blank) its
// growth left out, reported from the second one, between code and padding: the 16-byte aligned
// offset two rows before the report lies inside the first glyph's ink, not after padding, so it
// is no likelier a start than any other.
TEST(EdgePhaseTest, AlignedOffsetInsideAGlyphDoesNotMoveIt) {
    const test::ConsoleFont font = test::ReadConsoleFont("Lat38-Terminus14.psf.gz");
    const GlyphLayout layout = GlyphLayout::Ord(1, 14);
    std::vector<uint8_t> bytes = test::FileSlice("/usr/share/common-licenses/GPL-3", 1000, 5012);
    const auto offset = static_cast<int64_t>(bytes.size());
    ASSERT_EQ((offset + 14 - 2) % 16, 0);
    const std::vector<uint8_t> table = test::TableBytes(font, layout, 21, 166);
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.resize(bytes.size() + 4096, 0);
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    FoundFont found{offset + 14, layout, 165, 0.92};
    SettleGlyphBoundary(image, found);
    EXPECT_EQ(found.offset, offset + 14);
}

// Between stretches of erased flash, a table reported from its second glyph: its last glyph's
// stroke runs down into rows the others leave blank. Bytes neither 0x00 nor 0xFF are no erased
// flash, so giving them up at the end does not pay for a slide two rows back.
TEST(EdgePhaseTest, StrokesBesideErasedFlashAreNoFiller) {
    const test::ConsoleFont font = test::ReadConsoleFont("FullCyrSlav-Fixed15.psf.gz");
    const GlyphLayout layout = GlyphLayout::Ord(1, 15);
    std::vector<uint8_t> bytes(5001, 0xFF);
    const auto offset = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> table = test::TableBytes(font, layout, 15, 173);
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.resize(bytes.size() + 4096, 0xFF);
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    FoundFont found{offset + 15, layout, 172, 0.95};
    SettleGlyphBoundary(image, found);
    EXPECT_EQ(found.offset, offset + 15);
}

// A table between a few bytes of padding after text and a shared library's header, which reads
// like more glyphs: its last glyph's strokes run down into rows the others leave blank, like the
// header's bytes. That edge is unsure, and its bytes do not pay for a slide three rows back.
TEST(EdgePhaseTest, EdgeBesideMoreGlyphLikeBytesDoesNotMoveIt) {
    const test::ConsoleFont font = test::ReadConsoleFont("FullGreek-TerminusBold20x10.psf.gz");
    const GlyphLayout layout = GlyphLayout::Ord(2, 20);
    std::vector<uint8_t> bytes = test::FileSlice("/usr/share/common-licenses/GPL-3", 1000, 5001);
    bytes.resize(bytes.size() + 7, 0);
    const auto offset = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> table = test::TableBytes(font, layout, 166, 131);
    bytes.insert(bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> header =
        test::FileSlice("/usr/lib/x86_64-linux-gnu/libz.so.1", 0, 4096);
    bytes.insert(bytes.end(), header.begin(), header.end());
    const test::TempDir dir;
    const ImageReader image(dir.Write("image.bin", bytes));
    FoundFont found{offset, layout, 131, 0.95};
    SettleGlyphBoundary(image, found);
    EXPECT_EQ(found.offset, offset);
}

// A known miss: the slide that would take in the last glyph's descender ('y' inks the last row)
// is refused, as that byte looks like filler; the text given up at the start does not outweigh it.
INSTANTIATE_TEST_SUITE_P(DISABLED_KnownMisses, EdgePhaseTest,
                         ::testing::Values(EdgeCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16),
                                                    32, 90, 0, -2, 0}));

} // namespace
} // namespace zemlo::scan
