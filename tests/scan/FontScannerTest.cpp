#include "scan/FontScanner.h"
#include "fonts/Fitting.h"
#include "fonts/FontLoader.h"
#include "model/GlyphTable.h"
#include "model/ImageFile.h"
#include "scan/RealFonts.h"
#include "scan/TableMetrics.h"
#include "support/TempDir.h"

// Std
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// GTest
#include <gtest/gtest.h>

namespace zemlo::scan {
namespace {

using test::ConsoleFont;
using test::FileSlice;
using test::ReadConsoleFont;
using test::TableBytes;
using test::TempDir;

constexpr const char* kBash = "/usr/bin/bash";

std::vector<FoundFont> Scan(const TempDir& dir, const std::vector<uint8_t>& bytes,
                            unsigned threads = 0) {
    const ImageReader image(dir.Write("image.bin", bytes));
    return ScanImage(image, ScanOptions{threads});
}

// A font table written into real filler: bash's code before it, a shared library's after.
struct Embedded {
    std::vector<uint8_t> bytes;
    int64_t offset = 0;
};

Embedded InFiller(const std::vector<uint8_t>& table, std::size_t before, std::size_t after) {
    Embedded image;
    image.bytes = FileSlice(kBash, 0x20000, before);
    image.offset = static_cast<int64_t>(image.bytes.size());
    image.bytes.insert(image.bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> tail =
        FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x30000, after);
    image.bytes.insert(image.bytes.end(), tail.begin(), tail.end());
    return image;
}

// ImageMagick's TIFF coder module (its folder names ImageMagick's version); empty if none.
std::string TiffCoder() {
    const std::filesystem::path lib = "/usr/lib/x86_64-linux-gnu";
    for (const auto& entry : std::filesystem::directory_iterator(lib)) {
        const std::filesystem::path coder = entry.path() / "modules-Q16/coders/tiff.so";
        if (entry.path().filename().string().starts_with("ImageMagick-") &&
            std::filesystem::exists(coder)) {
            return coder.string();
        }
    }
    return {};
}

struct FontCase {
    const char* font;
    GlyphLayout layout;
    std::size_t first;
    std::size_t count;
    std::size_t before;  // odd offsets on purpose
    bool padded = false; // zero padding before the table instead of bash's code
    // What follows the table instead of the library's code.
    // Erased: 0xFF bytes; Symbols: the dynamic symbols of ImageMagick's TIFF coder, which read
    // as glyphs for a hundred cells and more; Text: the GNU GPL's text from its 20,011th byte on.
    enum class After { Code, Gzip, Erased, Symbols, Text } after = After::Code;
    // Instead of bash's code, the first `before` bytes of ImageMagick's logo, dithered to 1 bit.
    bool picture = false;
    // Instead of bash's code, the first `before` bytes of the GNU GPL's text (a firmware's
    // licence and messages).
    bool text = false;
    // Instead of bash's code, the last `before` bytes of a gzip stream (of bash's code).
    bool compressed = false;
    // Instead of bash's code, erased flash (0xFF bytes) and four bytes of zero padding.
    bool erased = false;
};

void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.font << " as " << c.layout << ", glyphs " << c.first << "+" << c.count << " at "
         << c.before << (c.padded ? " after padding" : "") << (c.picture ? " after a picture" : "")
         << (c.text ? " after text" : "") << (c.compressed ? " after a gzip stream" : "")
         << (c.erased ? " after erased flash" : "")
         << (c.after == FontCase::After::Gzip      ? ", gzip after"
             : c.after == FontCase::After::Erased  ? ", erased flash after"
             : c.after == FontCase::After::Symbols ? ", symbols after"
             : c.after == FontCase::After::Text    ? ", text after"
                                                   : "");
}

class RealFontTest : public ::testing::TestWithParam<FontCase> {};

// The one report for the table: its true layout, a whole number of glyphs from the true start,
// covering at least half of it.
TEST_P(RealFontTest, FindsTheTableWithItsTrueSize) {
    const FontCase& c = GetParam();
    const ConsoleFont font = ReadConsoleFont(c.font);
    Embedded image =
        InFiller(TableBytes(font, c.layout, c.first, c.count), c.before, 40000 + c.before);
    if (c.padded) {
        std::fill(image.bytes.begin(), image.bytes.begin() + image.offset, uint8_t{0});
    }
    if (c.picture) {
        const std::vector<uint8_t> logo = test::DitheredPicture("logo:");
        ASSERT_GE(logo.size(), c.before);
        std::copy_n(logo.begin(), c.before, image.bytes.begin());
    }
    if (c.text) {
        const std::vector<uint8_t> licence =
            FileSlice("/usr/share/common-licenses/GPL-3", 0, c.before);
        ASSERT_EQ(licence.size(), c.before);
        std::copy(licence.begin(), licence.end(), image.bytes.begin());
    }
    if (c.compressed) {
        const std::vector<uint8_t> stream = test::GzipBytes(FileSlice(kBash, 0, 200000));
        ASSERT_GE(stream.size(), c.before);
        std::copy(stream.end() - static_cast<std::ptrdiff_t>(c.before), stream.end(),
                  image.bytes.begin());
    }
    if (c.erased) {
        std::fill(image.bytes.begin(), image.bytes.begin() + image.offset, uint8_t{0xFF});
        std::fill(image.bytes.begin() + image.offset - 4, image.bytes.begin() + image.offset,
                  uint8_t{0});
    }
    const int64_t end = image.offset + static_cast<int64_t>(c.count) * c.layout.ByteCount();
    if (c.after == FontCase::After::Gzip) {
        const std::vector<uint8_t> stream = test::GzipBytes(FileSlice(kBash, 0, 200000));
        std::copy_n(stream.begin(),
                    std::min(stream.size(), image.bytes.size() - static_cast<std::size_t>(end)),
                    image.bytes.begin() + end);
    }
    if (c.after == FontCase::After::Erased) {
        std::fill(image.bytes.begin() + end, image.bytes.end(), uint8_t{0xFF});
    }
    if (c.after == FontCase::After::Text) {
        const std::string gpl = "/usr/share/common-licenses/GPL-3";
        const std::vector<uint8_t> licence =
            FileSlice(gpl, 20011,
                      std::min<std::size_t>(std::filesystem::file_size(gpl) - 20011,
                                            image.bytes.size() - static_cast<std::size_t>(end)));
        std::copy(licence.begin(), licence.end(), image.bytes.begin() + end);
    }
    if (c.after == FontCase::After::Symbols) {
        const std::string coder = TiffCoder();
        ASSERT_FALSE(coder.empty()) << "ImageMagick's TIFF coder not installed";
        const std::vector<uint8_t> symbols =
            FileSlice(coder, 1903, image.bytes.size() - static_cast<std::size_t>(end));
        std::copy(symbols.begin(), symbols.end(), image.bytes.begin() + end);
    }
    const TempDir dir;
    const std::vector<FoundFont> found = Scan(dir, image.bytes);
    ASSERT_EQ(found.size(), 1u) << "one report per table";
    const FoundFont& table = found[0];
    EXPECT_EQ(table.layout, c.layout);
    const int64_t size = c.layout.ByteCount();
    EXPECT_EQ((table.offset - image.offset) % size, 0)
        << "offset " << table.offset << ", true start " << image.offset;
    const int64_t covered = std::min(end, table.End()) - std::max(image.offset, table.offset);
    EXPECT_GE(2 * covered, static_cast<int64_t>(c.count) * size);
    EXPECT_GT(table.score, 0.5);
    EXPECT_LE(table.score, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleFonts, RealFontTest,
    ::testing::Values(
        FontCase{"Lat2-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 32, 224, 0x30001},
        FontCase{"Lat15-VGA28x16.psf.gz", GlyphLayout::Ord(2, 28), 32, 96, 0x30001},
        // Sparse first and last rows: the boundary is settled by the table's edges.
        FontCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 32, 224, 33331},
        // The X11 design: one blank row on top, two rows below the baseline.
        FontCase{"Lat2-Fixed13.psf.gz", GlyphLayout::Ord(1, 13), 32, 224, 20011},
        // Few glyphs reach its last row: strokes stop there about as often as at the boundary.
        FontCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 32, 224, 20011},
        // 10 x 18 in the subtitle cell: the right byte holds a glyph's last two columns only.
        FontCase{"Lat2-Terminus18x10.psf.gz", GlyphLayout::Sub(), 32, 224, 20011},
        FontCase{"Lat2-Fixed18.psf.gz", GlyphLayout::Sub(), 32, 224, 20011},
        // A small table: read with the filler beside it, the filler's strokes hide the glyphs'.
        FontCase{"Lat2-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 65, 64, 12345},
        // ASCII alone, 1.5 KiB inside dense code: over a whole sample the code hides where its
        // strokes stop.
        FontCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 32, 95, 0x30001},
        // Vietnamese letters: accents stand over most of them with a blank row between, which
        // is no stack of two glyphs.
        FontCase{"Vietnamese-Terminus20x10.psf.gz", GlyphLayout::Ord(2, 20), 300, 64, 0x30001},
        // Its growth stops after 43 glyphs; the rest is read on its own from there.
        FontCase{"Lat2-Fixed14.psf.gz", GlyphLayout::Ord(1, 14), 32, 224, 20011},
        // Grown from the sample's middle, its growth back stops at glyph 56; the glyphs before
        // are read on their own.
        FontCase{"Thai-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 41, 168, 20011},
        // Read on from where its growth stops, the rest looks like cells of two glyphs stacked
        // that grow back over the table; that reading is the table misread, not another one.
        FontCase{"Vietnamese-Fixed14.psf.gz", GlyphLayout::Ord(1, 14), 102, 112, 20011, true},
        // Sparse first and last rows; Terminus 32 keeps six rows below its baseline.
        FontCase{"Uni2-Terminus32x16.psf.gz", GlyphLayout::Ord(2, 32), 33, 94, 7777},
        FontCase{"Lat2-Terminus14.psf.gz", GlyphLayout::Ord(1, 14), 48, 160, 9001},
        // The first hundred glyphs leave the top two rows blank, the accented capitals after
        // them ink those rows: the boundary is settled over the whole table, not its start.
        FontCase{"CyrSlav-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 32, 148, 20011},
        // VGA's wide designs ink their left edge, which in glyphs 16 pixels wide runs on from
        // the byte above as a picture's bytes do; their right edge is the blank one.
        FontCase{"Lat2-VGA28x16.psf.gz", GlyphLayout::Ord(2, 28), 64, 150, 20011},
        FontCase{"Lat15-VGA32x16.psf.gz", GlyphLayout::Ord(2, 32), 100, 100, 20011},
        // Accents over capitals two rows apart: read from that gap, the next glyph's accents
        // end the glyphs' ink at the bottom of the cell and hide where its baseline is.
        FontCase{"Lat38-Fixed14.psf.gz", GlyphLayout::Ord(1, 14), 128, 120, 20011},
        // Fixed 16 sits two rows lower in its cell than Terminus and VGA 16, its descenders
        // reach the last row and its capitals' accents the first: read two rows late, it has
        // the baseline of the others but descenders one row short.
        FontCase{"Lat38-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 32, 224, 20011},
        FontCase{"Uni1-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 32, 200, 20011},
        // VGA 32 keeps eight rows below its baseline, Terminus 32 six.
        FontCase{"Lat15-VGA32x16.psf.gz", GlyphLayout::Ord(2, 32), 32, 96, 20011},
        // The gap between its capitals and their accents is no seam of two glyphs stacked, for
        // all that strokes stop there as at the boundary.
        FontCase{"Lat2-TerminusBoldVGA14.psf.gz", GlyphLayout::Ord(1, 14), 32, 224, 20011},
        // Thai's vowel signs and tone marks are glyphs of a few pixels, above or below where
        // the letters stand: too little ink to end the table.
        FontCase{"Thai-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 72, 164, 20011},
        FontCase{"Thai-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 126, 91, 20011},
        // Small tables in a region of their own between code or padding and a gzip stream:
        // read as a whole sample the filler's cells spoil every reading, and growth from a
        // few glyphs runs on into the code, whose cells ink the places the glyphs leave blank.
        FontCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 40, 20, 146250, false,
                 FontCase::After::Gzip},
        FontCase{"Lat2-Fixed13.psf.gz", GlyphLayout::Ord(1, 13), 48, 17, 8200, true,
                 FontCase::After::Gzip},
        FontCase{"Lat2-Fixed13.psf.gz", GlyphLayout::Ord(1, 13), 48, 17, 146240, true,
                 FontCase::After::Gzip},
        // KOI8's box drawing and Cyrillic in 16 x 32: read as 16 x 16, each cell's right byte
        // column is the lower half of its left one, and the strokes run on from one to the
        // other.
        FontCase{"CyrKoi-TerminusBold32x16.psf.gz", GlyphLayout::Ord(2, 32), 128, 128, 20011},
        // Glyphs 10 pixels wide after padding: their right byte, two pixel columns, reads as
        // the lower half of an 8 x 40 cell.
        FontCase{"Lat2-Terminus20x10.psf.gz", GlyphLayout::Ord(2, 20), 97, 48, 20011, true},
        // Read from the wrong byte column, each cell holds the right half of one glyph and the
        // left half of the next; strokes stop at the seam between them.
        FontCase{"Lat2-TerminusBold22x11.psf.gz", GlyphLayout::Ord(2, 22), 64, 39, 20011, true,
                 FontCase::After::Gzip},
        FontCase{"Vietnamese-TerminusBold28x14.psf.gz", GlyphLayout::Ord(2, 28), 32, 39, 20011,
                 true},
        // A small table before erased flash: the solid cells there are no glyphs to learn from.
        FontCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 32, 17, 20011, true,
                 FontCase::After::Erased},
        // 17 glyphs between a gzip stream and erased flash: each window of the grid that reaches
        // into the table reaches into one of them too, whose bytes carry strokes on at every
        // phase; a quarter window on, one lies inside the table.
        FontCase{"Lat2-Terminus12x6.psf.gz", GlyphLayout::Ord(1, 12), 97, 17, 3001, false,
                 FontCase::After::Erased, false, false, true},
        FontCase{"Lat2-Terminus12x6.psf.gz", GlyphLayout::Ord(1, 12), 97, 17, 4444, false,
                 FontCase::After::Erased, false, false, true},
        // The same in Sub's cells: 18 glyphs fill the cells of one window and part of the next.
        FontCase{"Lat2-Terminus18x10.psf.gz", GlyphLayout::Sub(), 97, 18, 4999, false,
                 FontCase::After::Erased, false, false, true},
        FontCase{"Lat2-Fixed18.psf.gz", GlyphLayout::Sub(), 97, 18, 9032, false,
                 FontCase::After::Erased, false, false, true},
        // 20 glyphs between erased flash and a gzip stream, the windows of the grid each
        // reaching into one of them, whose bytes run on from one into the next as a picture's
        // do: only the half inside the table reads as glyph columns.
        FontCase{"Uni2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 300, 20, 4112, false,
                 FontCase::After::Gzip, false, false, false, true},
        // 20 glyphs in a firmware's messages: learnt from the 64 cells around the start, most
        // of them text, the model fits too few glyphs to make a table; learnt from the nearest
        // cells, it fits the table's.
        FontCase{"Lat15-Terminus22x11.psf.gz", GlyphLayout::Ord(2, 22), 227, 20, 20011, false,
                 FontCase::After::Text, false, true},
        // Glyphs 12 pixels wide in cells of three bytes leave the last one blank. Read from it
        // on, each cell holds it and two columns of the next glyph, whose strokes cross the
        // seams as often: the glyphs' own reading is the one with the blank column last.
        FontCase{"Lat2-Terminus24x12.psf.gz", GlyphLayout::Ord(3, 24), 32, 95, 20011},
        // Arabic letters of one-pixel diagonal strokes: hardly a pixel has one straight below.
        FontCase{"Arabic-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 128, 128, 20011},
        // Box-drawing lines run on across every boundary, and the gap between accents and
        // capitals stops strokes as clearly as the glyphs' own: the design tells them apart.
        FontCase{"Uni3-Terminus14.psf.gz", GlyphLayout::Ord(1, 14), 298, 113, 20011},
        FontCase{"Uni3-Terminus14.psf.gz", GlyphLayout::Ord(1, 14), 291, 156, 20011, true},
        // Two glyphs side by side have as many strokes a row as ideographs: read half as wide.
        FontCase{"Lat2-TerminusBold20x10.psf.gz", GlyphLayout::Ord(2, 20), 125, 88, 20011, true,
                 FontCase::After::Gzip},
        FontCase{"Lat2-TerminusBold20x10.psf.gz", GlyphLayout::Ord(2, 20), 176, 43, 20011, true,
                 FontCase::After::Gzip},
        // Capitals alone, blank rows above and below them: Fixed's design at 16 rows and
        // Terminus' two rows higher read them alike, and the boundary the table grew from
        // stands.
        FontCase{"Lat2-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 62, 35, 20011, true,
                 FontCase::After::Gzip},
        // Ethiopian syllables fill the cell's width: no blank pixel column, but a blank row.
        FontCase{"Ethiopian-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 274, 227, 20011, true},
        FontCase{"Ethiopian-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 274, 227, 20011, true,
                 FontCase::After::Gzip},
        // Syllables whose emptiest row holds an eighth of the average row's ink.
        FontCase{"Ethiopian-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 32, 200, 20011},
        FontCase{"Ethiopian-Goha12.psf.gz", GlyphLayout::Ord(1, 12), 53, 189, 20011},
        // Terminus' bold letters in VGA's width fill all 8 columns, and with the accents and
        // descenders of these 135 even the emptiest row is inked in one glyph of six.
        FontCase{"Uni2-TerminusBoldVGA14.psf.gz", GlyphLayout::Ord(1, 14), 163, 135, 20011},
        // Greek letters on both sides of a run of box-drawing glyphs, whose lines cross their
        // cells and leave no pixel column or row blank.
        FontCase{"FullGreek-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 115, 144, 20011},
        FontCase{"FullGreek-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 115, 144, 20011, true,
                 FontCase::After::Gzip},
        // Bold VGA letters beside box drawing, whose lines run on into the next cell across and
        // down: where the table's letters are read apart from it, so are their strokes.
        FontCase{"FullCyrAsia-TerminusBoldVGA16.psf.gz", GlyphLayout::Ord(1, 16), 160, 203, 20011},
        // Bold VGA letters ink all 8 columns (the ninth, blank, was the hardware's), and their
        // box drawing every row: the letters' emptiest column and row are the font's.
        FontCase{"FullCyrAsia-TerminusBoldVGA16.psf.gz", GlyphLayout::Ord(1, 16), 139, 137, 20011,
                 true, FontCase::After::Gzip},
        FontCase{"FullGreek-TerminusBoldVGA16.psf.gz", GlyphLayout::Ord(1, 16), 163, 119, 20011,
                 true, FontCase::After::Gzip},
        // Arabic's joining forms run out to both edges of the cell beside box drawing.
        FontCase{"Arabic-Fixed15.psf.gz", GlyphLayout::Ord(1, 15), 122, 70, 20011, true},
        // Letters, the code page's 48 box-drawing glyphs and letters again: growth stops at
        // the run, on from the first letters and back from the last ones.
        FontCase{"FullCyrSlav-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 128, 128, 20011},
        FontCase{"FullCyrSlav-Fixed13.psf.gz", GlyphLayout::Ord(1, 13), 140, 116, 20011},
        // Greek letters, box drawing and Greek again in 16 x 32: carried on past the run before
        // the samples beyond it are read, whose glyphs read alone a row off.
        FontCase{"FullGreek-VGA32x16.psf.gz", GlyphLayout::Ord(2, 32), 115, 133, 20011},
        FontCase{"FullGreek-VGA32x16.psf.gz", GlyphLayout::Ord(2, 32), 115, 133, 20011, true},
        // Terminus 10 x 18 in the subtitle cell, accented capitals and descenders from its
        // first row to its last: a font of the cell's own height (its right byte holds the
        // glyphs' ninth and tenth columns), not a smaller one at the cell's top. Read two rows
        // late, it has the baseline that a smaller font's spare rows would give.
        FontCase{"Lat2-Terminus18x10.psf.gz", GlyphLayout::Sub(), 128, 64, 20011, true},
        FontCase{"Lat2-Terminus18x10.psf.gz", GlyphLayout::Sub(), 128, 64, 20011, false,
                 FontCase::After::Gzip},
        FontCase{"CyrSlav-Terminus18x10.psf.gz", GlyphLayout::Sub(), 33, 94, 5003},
        // Its glyphs from 54 on, none of which inks a ninth column: as narrow as a smaller
        // font's, yet inked from the cell's first row to its last, so the cell's own design.
        FontCase{"Uni2-Terminus18x10.psf.gz", GlyphLayout::Sub(), 54, 82, 20011},
        // Greek letters with tonos and dialytika from the cell's first row, then shades and box
        // drawing, whose lines cross every row; bold Latin letters with accents above and
        // cedillas and ogoneks below: the boundary is crossed in some glyphs, and read only
        // from the rows that stop strokes most clearly, the tables came a row early or late.
        FontCase{"FullGreek-Terminus18x10.psf.gz", GlyphLayout::Sub(), 144, 84, 20011},
        FontCase{"Uni2-TerminusBold18x10.psf.gz", GlyphLayout::Sub(), 299, 75, 5003},
        // Digits, punctuation and capitals: only the comma and its like reach below the
        // baseline, too few glyphs to tell the design by. Read two rows early, Terminus' and
        // VGA's 16 rows have Fixed 16's baseline and the comma ends on the last row.
        FontCase{"Lat15-TerminusBold16.psf.gz", GlyphLayout::Ord(1, 16), 36, 39, 20011},
        FontCase{"Lat2-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 36, 39, 20011},
        FontCase{"Uni3-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 48, 42, 20011},
        FontCase{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16), 33, 60, 20011},
        // Letters whose blank rows above and below leave the boundary free by a row or two,
        // read nearly alike from either: after erased flash and four bytes of zero padding, the
        // table starts on a multiple of 16 bytes (read from its design alone, two rows and a
        // row early).
        FontCase{"CyrAsia-Terminus16.psf.gz", GlyphLayout::Ord(1, 16), 118, 46, 20000, false,
                 FontCase::After::Code, false, false, false, true},
        FontCase{"Lat2-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 87, 26, 20000, false,
                 FontCase::After::Code, false, false, false, true},
        // Two glyphs side by side in every cell twice as wide read as surely as the glyphs'
        // own, but nearly every such cell inks both halves with a blank column between.
        FontCase{"Uni2-Terminus32x16.psf.gz", GlyphLayout::Ord(2, 32), 223, 89, 20011},
        FontCase{"Vietnamese-Terminus32x16.psf.gz", GlyphLayout::Ord(2, 32), 225, 66, 20011, true},
        FontCase{"CyrSlav-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 25, 54, 20011},
        // VGA 8 x 8: letters, the code page's box drawing, a few letters. Some of those
        // letters have a bar across from their left edge as box glyphs do, and the run read
        // to its last such letter left too few letters past it to carry the table on.
        FontCase{"FullCyrSlav-VGA8.psf.gz", GlyphLayout::Ord(1, 8), 135, 101, 20011, true},
        // Terminus 10 x 18: accents stand over the capitals from the first row, descenders
        // reach the last, and where one meets the other the boundary is crossed in a tenth of
        // the glyphs; the blank row between accents and capitals is crossed less often. The
        // design tells them apart (read a row or three late, no 18-row font's baseline).
        FontCase{"Vietnamese-TerminusBold18x10.psf.gz", GlyphLayout::Ord(2, 18), 320, 64, 20011},
        FontCase{"Greek-TerminusBold18x10.psf.gz", GlyphLayout::Ord(2, 18), 96, 64, 20011},
        FontCase{"CyrKoi-Terminus18x10.psf.gz", GlyphLayout::Ord(2, 18), 96, 64, 20011},
        // After a 1-bit picture, white with a few dark blobs: growth back takes in its cells,
        // and where the cut leaves the picture out, its blank cells count for neither side.
        FontCase{"FullCyrSlav-TerminusBold18x10.psf.gz", GlyphLayout::Ord(2, 18), 234, 17, 21705,
                 false, FontCase::After::Code, true},
        // Accented capitals, and in Vietnamese dots below: Fixed 16 read two rows late has the
        // baseline and descenders of Terminus 16, and Terminus 10 x 18 read two rows late those
        // of another 18-row design; so read, a quarter of the glyphs end on the next one's
        // accents, apart from their own strokes.
        FontCase{"Uni1-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 303, 150, 20011},
        FontCase{"Vietnamese-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 244, 166, 20011},
        FontCase{"Vietnamese-Terminus18x10.psf.gz", GlyphLayout::Sub(), 209, 214, 20011},
        FontCase{"Uni3-Terminus18x10.psf.gz", GlyphLayout::Sub(), 267, 160, 20011},
        // Grown on into symbols read as glyphs, a third of its cells filler's: the marks below
        // the baseline of cells that ink their right edge tell nothing of the glyphs' rows
        // (counted, they had the table read a row early).
        FontCase{"CyrAsia-TerminusBold20x10.psf.gz", GlyphLayout::Ord(2, 20), 5, 218, 20011, true,
                 FontCase::After::Symbols},
        // A small table after text: in a sample of the table and the text's last bytes, cells of
        // two glyphs stacked read best, and 24 glyphs make only 12 such cells, too few to grow
        // into a table: read again at half the height.
        FontCase{"Lat2-Fixed13.psf.gz", GlyphLayout::Ord(1, 13), 32, 24, 20011, false,
                 FontCase::After::Code, false, true},
        FontCase{"Lat2-Terminus12x6.psf.gz", GlyphLayout::Ord(1, 12), 65, 20, 20011, false,
                 FontCase::After::Code, false, true},
        // A small table between code: in the windows where its boundaries line up, a few cells
        // of code beside its glyphs ink their blank column and rows, and every reading of them
        // fails; without a third of them at one end, they read surely.
        FontCase{"Lat2-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 97, 24, 20011},
        FontCase{"Thai-Fixed16.psf.gz", GlyphLayout::Ord(1, 16), 97, 24, 20011},
        // Sixteen to twenty-four glyphs line up in a window or two of their height only, too
        // few for the pieces and the runs of three windows: a single window is read as well.
        FontCase{"FullCyrSlav-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 97, 16, 20011, true},
        FontCase{"CyrKoi-TerminusBold14.psf.gz", GlyphLayout::Ord(1, 14), 160, 20, 20011, true},
        FontCase{"CyrKoi-TerminusBold14.psf.gz", GlyphLayout::Ord(1, 14), 97, 24, 20011, false,
                 FontCase::After::Code, false, true},
        // Twenty-five glyphs in a run of windows twice their length, the rest code's cells: read
        // whole, the code spoils every reading; without a third at one end, it reads surely.
        FontCase{"Uni3-TerminusBold14.psf.gz", GlyphLayout::Ord(1, 14), 51, 25, 4999},
        FontCase{"Uni3-TerminusBold14.psf.gz", GlyphLayout::Ord(1, 14), 51, 25, 5003},
        // Ethiopian syllables keep three rows below the baseline and end their descenders two
        // rows above the cell's bottom. Read a row early, they have the two rows below the
        // baseline of the other 14-row designs.
        FontCase{"Ethiopian-Goha14.psf.gz", GlyphLayout::Ord(1, 14), 171, 76, 20011},
        FontCase{"Ethiopian-GohaClassic14.psf.gz", GlyphLayout::Ord(1, 14), 103, 105, 20011},
        // Glyphs of VGA's 32 rows, each row of its 16-row face drawn twice, too few of them
        // reaching below the baseline to tell the design by. Read two rows early, they have
        // Terminus 32's baseline; doubled, they are read by the 16-row designs.
        FontCase{"Uni2-VGA32x16.psf.gz", GlyphLayout::Ord(2, 32), 18, 76, 20011}));

// Two tables of one layout, a header between them: each reported at its own rows.
// (Read in the first one's cells, the second one's glyphs are cut, as the parts of one table
// broken by odd glyphs are not.)
TEST(FontScannerTest, TwoTablesWithAHeaderBetweenStayApart) {
    const ConsoleFont terminus = ReadConsoleFont("Lat15-Terminus16.psf.gz");
    const ConsoleFont vga = ReadConsoleFont("Lat15-VGA16.psf.gz");
    const GlyphLayout layout = GlyphLayout::Ord(1, 16);
    for (const std::size_t header : {std::size_t{10}, std::size_t{40}, std::size_t{300}}) {
        std::vector<uint8_t> tables = TableBytes(terminus, layout, 32, 128);
        const std::vector<uint8_t> bytes =
            FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x40000, header);
        tables.insert(tables.end(), bytes.begin(), bytes.end());
        const std::vector<uint8_t> second = TableBytes(vga, layout, 32, 128);
        tables.insert(tables.end(), second.begin(), second.end());
        const Embedded image = InFiller(tables, 30000, 30000);
        const int64_t secondAt = image.offset + int64_t{128} * 16 + static_cast<int64_t>(header);
        const TempDir dir;
        const std::vector<FoundFont> found = Scan(dir, image.bytes);
        ASSERT_EQ(found.size(), 2u) << "header of " << header << " bytes";
        EXPECT_EQ((found[0].offset - image.offset) % 16, 0) << found[0].offset;
        EXPECT_EQ((found[1].offset - secondAt) % 16, 0) << found[1].offset;
        EXPECT_GE(found[1].glyphs, 64);
    }
}

// Known misses of today's scanner, kept so that they run again (--gtest_also_run_disabled_tests)
// and are switched on as it learns them: the 8 x 8 VGA table has no blank row at all and is not
// found.
INSTANTIATE_TEST_SUITE_P(
    DISABLED_KnownMisses, RealFontTest,
    ::testing::Values(FontCase{"Lat2-VGA8.psf.gz", GlyphLayout::Ord(1, 8), 32, 96, 20001},
                      // Reported two rows early: a 16-row font in the 18-row cell leaves its
                      // spare rows at the bottom, more below the baseline than the reading
                      // expects.
                      FontCase{"Lat2-VGA16.psf.gz", GlyphLayout::Sub(), 32, 224, 20011},
                      // Reported a row early: the VGA design keeps one spare row above its
                      // letters and one below, most 14-row fonts keep theirs on top.
                      FontCase{"Lat2-VGA14.psf.gz", GlyphLayout::Ord(1, 14), 32, 95, 0x30001},
                      // Reported two rows late: eighteen glyphs of Vietnamese Terminus 10 x 18,
                      // too few for the accents they end on to outweigh the seams.
                      FontCase{"Vietnamese-Terminus18x10.psf.gz", GlyphLayout::Sub(), 323, 18,
                               20011}));

// The whole of a full 256-glyph table, where runs of unusual glyphs (the box-drawing ones, the
// block and shade glyphs) break the growth that the letters learnt: nearly all of it reported,
// and little else.
class WholeTableTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeTableTest, ReportsNearlyAllOfIt) {
    const ConsoleFont font = ReadConsoleFont(GetParam());
    const GlyphLayout layout = GlyphLayout::Ord(1, font.height);
    const Embedded image = InFiller(TableBytes(font, layout, 0, 256), 20011, 40011);
    const TempDir dir;
    const std::vector<FoundFont> found = Scan(dir, image.bytes);
    ASSERT_EQ(found.size(), 1u);
    const int64_t size = layout.ByteCount();
    const int64_t end = image.offset + 256 * size;
    EXPECT_EQ((found[0].offset - image.offset) % size, 0);
    EXPECT_GE(std::min(end, found[0].End()) - std::max(image.offset, found[0].offset),
              256 * size * 95 / 100);
    EXPECT_GE(found[0].offset, image.offset - 2 * size);
    EXPECT_LE(found[0].End(), end + 2 * size);
}

INSTANTIATE_TEST_SUITE_P(ConsoleFonts, WholeTableTest,
                         ::testing::Values("Lat2-Terminus16.psf.gz", "Uni3-Terminus16.psf.gz",
                                           // The PC's code page: 48 box-drawing glyphs
                                           // between Cyrillic letters.
                                           "FullCyrSlav-Terminus16.psf.gz",
                                           "FullCyrSlav-VGA16.psf.gz",
                                           "FullCyrSlav-Terminus12x6.psf.gz"));

// Perl's POSIX module, part of perl-base, which every Debian system has.
const std::string kPosixModule = "/usr/lib/x86_64-linux-gnu/perl-base/auto/POSIX/POSIX.so";

// Nothing in real filler of any kind.
TEST(FontScannerTest, ReportsNothingInFiller) {
    const std::vector<uint8_t> bash = FileSlice(kBash, 0, 1 << 20);
    std::vector<std::vector<uint8_t>> fillers = {
        bash,
        std::vector<uint8_t>(300000, 0x00),
        std::vector<uint8_t>(300000, 0xFF),
        test::GzipBytes(bash),
        // Part of glibc's CNS 11643 conversion tables: records of three code bytes, packed.
        FileSlice("/usr/lib/x86_64-linux-gnu/gconv/libCNS.so", 0x30000, 0x40000),
        // Whole programs whose tables of 16- and 24-byte records (a count or flag field the
        // same in every record) read as 16 x 8 and 32 x 6 glyphs.
        FileSlice("/usr/bin/date", 0, std::filesystem::file_size("/usr/bin/date")),
        FileSlice(kPosixModule, 0, std::filesystem::file_size(kPosixModule)),
        // Part of libstdc++'s data: records whose small numbers ink the last rows of every 8 x 8
        // cell, and no other row.
        FileSlice("/usr/lib/x86_64-linux-gnu/libstdc++.so.6", 0x200000, 0xC000),
        // GCC's LTO dumper (gcc-12, which g++ brings): 21-byte records whose fields ink the
        // same rows of every cell, blank rows between, read as a table of 1247 8 x 21 glyphs.
        FileSlice("/usr/bin/x86_64-linux-gnu-lto-dump-12", 0x16c0000, 0x15000),
        // dd's table of flag names, 16-byte records of a flag and a name padded with zeros,
        // whose letters' codes read as strokes down 8 x 16 cells.
        FileSlice("/usr/bin/dd", 0, std::filesystem::file_size("/usr/bin/dd")),
    };
    // touch's table of ordinal words ("last", "this", "third", ...; half its 11-byte cells hold
    // one), from just after a chunk's start on, bash's code before it and libc's after.
    std::vector<uint8_t> words = FileSlice(kBash, 0, std::size_t{256} << 10);
    const std::vector<uint8_t> touch = FileSlice("/usr/bin/touch", 0x15994 - 1740, 20000);
    const std::vector<uint8_t> libc =
        FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x30000, 100000);
    words.insert(words.end(), touch.begin(), touch.end());
    words.insert(words.end(), libc.begin(), libc.end());
    fillers.push_back(words);
    const TempDir dir;
    for (std::size_t i = 0; i < fillers.size(); ++i) {
        EXPECT_TRUE(Scan(dir, fillers[i]).empty()) << "filler " << i;
    }
}

// ImageMagick's library holds an array of 40-byte records: read in cells a byte longer, each
// record slides a row up from one cell to the next; read in cells half as long, every other cell
// is alike and each unlike the one before. Letters do neither.
TEST(FontScannerTest, ReportsNoRecordsOfAnotherLength) {
    const std::string magick = "/usr/lib/x86_64-linux-gnu/libMagickCore-6.Q16.so.6.0.0";
    struct Records {
        GlyphLayout layout;
        std::size_t at;
        int64_t count;
    };
    for (const Records& r : {Records{GlyphLayout::Ord(1, 41), 2285063, 34},
                             Records{GlyphLayout::Ord(1, 20), 2284367, 161}}) {
        const std::vector<uint8_t> bytes =
            FileSlice(magick, r.at, static_cast<std::size_t>(r.count * r.layout.ByteCount()));
        const TableMetrics metrics = MeasureTable(bytes, r.layout, 0, r.count);
        EXPECT_TRUE(metrics.drift > 1.3 * metrics.neighbour ||
                    metrics.neighbour < 0.3 * metrics.repeat)
            << r.layout << ": drift " << metrics.drift << ", neighbour " << metrics.neighbour
            << ", repeat " << metrics.repeat;
        EXPECT_LT(TableScore(metrics, r.layout), kReportScore) << r.layout;
    }
}

// A table of flags in GCC's compiler (a byte of one or two bits each, the same bits down the
// table) read as 8 x 36 cells: each "glyph" is a line or two down the cell, no letter.
TEST(FontScannerTest, ReportsNoTableOfFlags) {
    const std::string cc1plus = "/usr/lib/gcc/x86_64-linux-gnu/12/cc1plus";
    const GlyphLayout layout = GlyphLayout::Ord(1, 36);
    const std::vector<uint8_t> flags = FileSlice(cc1plus, 27021249, std::size_t{125} * 36);
    const TableMetrics metrics = MeasureTable(flags, layout, 0, 125);
    EXPECT_GT(metrics.thin, 0.6);
    EXPECT_LT(TableScore(metrics, layout), kReportScore);
}

// The scan of `image` reports one table: the embedded one's layout, a whole number of glyphs
// from its start, covering at least half of its `count` glyphs.
void ExpectOneReportOf(const Embedded& image, const GlyphLayout& layout, int64_t count) {
    const TempDir dir;
    const std::vector<FoundFont> found = Scan(dir, image.bytes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].layout, layout);
    EXPECT_EQ((found[0].offset - image.offset) % layout.ByteCount(), 0);
    const int64_t end = image.offset + count * layout.ByteCount();
    EXPECT_GE(2 * (std::min(end, found[0].End()) - std::max(image.offset, found[0].offset)),
              count * layout.ByteCount());
}

// A small table right after a program's ELF section headers: records of small numbers, so
// sparse that they fit a model learnt from a few glyphs, and growth runs on through them into
// a table that reads as none. Cut where the records start, the glyphs read surely.
TEST(FontScannerTest, FindsSmallTableAfterSectionHeaders) {
    const std::vector<uint8_t> header = FileSlice(kBash, 0, 64);
    uint64_t sectionHeaders = 0;
    for (int i = 7; i >= 0; --i) {
        sectionHeaders = (sectionHeaders << 8) | header[0x28 + static_cast<std::size_t>(i)];
    }
    const std::size_t sections = header[0x3C] | (header[0x3D] << 8);
    Embedded image;
    image.bytes = FileSlice(kBash, sectionHeaders - 20000, 20000 + sections * 64);
    image.offset = static_cast<int64_t>(image.bytes.size());
    const GlyphLayout layout = GlyphLayout::Ord(2, 28);
    const std::vector<uint8_t> table =
        TableBytes(ReadConsoleFont("Lat2-VGA28x16.psf.gz"), layout, 32, 17);
    image.bytes.insert(image.bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> tail =
        FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x30000, 40000);
    image.bytes.insert(image.bytes.end(), tail.begin(), tail.end());
    ExpectOneReportOf(image, layout, 17);
}

// Python's Korean codec module, whose tables of code points read much like glyphs to a model
// learnt from a few; empty if none is installed.
std::string KoreanCodecs() {
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib")) {
        const std::filesystem::path dynload = entry.path() / "lib-dynload";
        if (!entry.path().filename().string().starts_with("python3") ||
            !std::filesystem::is_directory(dynload)) {
            continue;
        }
        for (const auto& module : std::filesystem::directory_iterator(dynload)) {
            if (module.path().filename().string().starts_with("_codecs_kr.")) {
                return module.path().string();
            }
        }
    }
    return {};
}

// 18 glyphs between the end of the Korean codec tables and a gzip stream: growth with a model
// learnt from the 64 cells around the first guess, most of them the tables', runs on through
// the tables; learnt from the nearest cells, it stops near the glyphs' first.
TEST(FontScannerTest, SmallTableBesideTablesOfCodesIsGrownFromItsOwnGlyphs) {
    const std::string codecs = KoreanCodecs();
    ASSERT_FALSE(codecs.empty()) << "Python's _codecs_kr module not installed";
    Embedded image;
    image.bytes = FileSlice(codecs, 141616 - 4096, 4096);
    ASSERT_EQ(image.bytes.size(), 4096U);
    image.offset = static_cast<int64_t>(image.bytes.size());
    const GlyphLayout layout = GlyphLayout::Ord(1, 16);
    // The font's glyphs 425 to 434 and 448 to 455, which have code points (those between have
    // none and hold no glyph).
    const ConsoleFont font = ReadConsoleFont("FullCyrAsia-Terminus16.psf.gz");
    for (const auto& [first, count] : {std::pair{425, 10}, std::pair{448, 8}}) {
        const std::vector<uint8_t> glyphs = TableBytes(font, layout, first, count);
        image.bytes.insert(image.bytes.end(), glyphs.begin(), glyphs.end());
    }
    const std::vector<uint8_t> stream = test::GzipBytes(FileSlice(kBash, 0, 200000));
    image.bytes.insert(image.bytes.end(), stream.begin(), stream.begin() + 40000);
    ExpectOneReportOf(image, layout, 18);
}

// The character class names of gnulib's regular expressions ("alpha", "upper", ... each five
// letters and a NUL) read as 8 x 6 glyphs: every lowercase letter's code sets the same two
// bits, which look like two stems down all of them. No font.
TEST(FontScannerTest, ReportsNoTextTable) {
    const std::string du = "/usr/bin/du";
    const std::vector<uint8_t> program = FileSlice(du, 0, std::filesystem::file_size(du));
    const std::string names("alpha\0upper\0lower\0alnum\0", 24);
    const auto at = std::search(program.begin(), program.end(), names.begin(), names.end());
    ASSERT_NE(at, program.end()) << du << " holds no character class names";
    const int64_t namesAt = at - program.begin();
    const TempDir dir;
    for (const FoundFont& font : Scan(dir, program)) {
        EXPECT_FALSE(font.offset < namesAt + 102 && font.End() > namesAt)
            << "reported at " << font.offset << " as " << font.layout;
    }
}

// Records of text as long as the cells: ImageMagick's PNG coder names the PNG chunks it knows in
// 9-byte records ("    bKGD", a NUL), its library names its functions in 16-byte ones
// ("SetGeometryInfo", a NUL). Read so, the bits every letter's code sets look like stems and
// the letters like strokes beside them; but half the cells and more read as text, which a
// font's seldom do. No font.
TEST(FontScannerTest, RecordsOfTextReadAsNoFont) {
    std::string coder = TiffCoder();
    ASSERT_FALSE(coder.empty()) << "ImageMagick's coders not installed";
    coder.replace(coder.rfind("tiff.so"), 7, "png.so");
    struct Records {
        std::string file;
        std::string text; // the first record's
        int64_t from;     // where the reading starts, from the text
        GlyphLayout layout;
        int64_t count;
    };
    for (const Records& r :
         {Records{coder, std::string("    bKGD\0    caNv\0", 18), -9, GlyphLayout::Ord(1, 9), 25},
          Records{"/usr/lib/x86_64-linux-gnu/libMagickCore-6.Q16.so.6.0.0",
                  std::string("SetGeometryInfo\0SetGeometryInfo\0", 32), 0, GlyphLayout::Ord(1, 16),
                  226}}) {
        const std::vector<uint8_t> program =
            FileSlice(r.file, 0, std::filesystem::file_size(r.file));
        const auto at = std::search(program.begin(), program.end(), r.text.begin(), r.text.end());
        ASSERT_NE(at, program.end()) << r.file << " holds no such records";
        const TableMetrics metrics =
            MeasureTable(program, r.layout, at - program.begin() + r.from, r.count);
        EXPECT_GT(metrics.text, 0.45) << r.file;
        EXPECT_LT(TableScore(metrics, r.layout), kReportScore) << r.file;
    }
}

// A table of byte values, each stored 14 times and two zeros after (as one of Debian's programs
// holds 0x40 down to 0x01), reads as 8 x 16 glyphs of vertical bars: blank rows, stems, no
// wrapping. No font.
TEST(FontScannerTest, ReportsNoTableOfRepeatedBytes) {
    std::vector<uint8_t> bars;
    for (int value = 0x40; value > 0; --value) {
        bars.insert(bars.end(), 14, static_cast<uint8_t>(value));
        bars.insert(bars.end(), 2, uint8_t{0});
    }
    const Embedded image = InFiller(bars, 20011, 40000);
    const TempDir dir;
    for (const FoundFont& font : Scan(dir, image.bytes)) {
        EXPECT_FALSE(font.offset < image.offset + static_cast<int64_t>(bars.size()) &&
                     font.End() > image.offset)
            << "reported at " << font.offset << " as " << font.layout;
    }
}

// Terminus 10 pixels wide in 16-pixel cells, read 8 pixels wide: every other cell holds the
// glyph's last two columns only. That reading is no font; the true one is.
TEST(FontScannerTest, HalvesOfNarrowGlyphsReadAsNoFont) {
    for (const char* name : {"Lat2-Terminus20x10.psf.gz", "Lat2-Terminus18x10.psf.gz"}) {
        const ConsoleFont font = ReadConsoleFont(name);
        const int32_t rows = font.height;
        const std::vector<uint8_t> table = TableBytes(font, GlyphLayout::Ord(2, rows), 32, 96);
        const GlyphLayout half = GlyphLayout::Ord(1, rows);
        const GlyphLayout whole = GlyphLayout::Ord(2, rows);
        EXPECT_LT(TableScore(MeasureTable(table, half, 0, 192), half), kReportScore) << name;
        EXPECT_GT(TableScore(MeasureTable(table, whole, 0, 96), whole), 0.9) << name;
    }
}

// `count` glyphs of the font file at `path` from code `first`, fitted to `layout` as our own
// import fits them (outline faces drawn at 1 bit), stored under it.
std::vector<uint8_t> FittedTable(const std::string& path, const GlyphLayout& layout, uint32_t first,
                                 uint32_t count) {
    FontRequest request;
    request.layout = layout;
    request.first = first;
    request.count = count;
    return EncodeGlyphs(layout, FitGlyphs(LoadFont(path, request), layout).glyphs);
}

// The same of a DejaVu face (fonts-dejavu-core).
std::vector<uint8_t> DejaVuTable(const std::string& face, const GlyphLayout& layout, uint32_t first,
                                 uint32_t count) {
    return FittedTable("/usr/share/fonts/truetype/dejavu/" + face, layout, first, count);
}

// DejaVu drawn at 1 bit as firmware fonts of 18 to 42 rows are: its accented letters (À to Ù),
// runs of one letter under different accents, repeat much of the glyphs before them, more than
// the records of a data structure were allowed to; they still read as glyphs.
TEST(FontScannerTest, AccentedOutlineLettersReadAsGlyphs) {
    struct Face {
        const char* file;
        GlyphLayout layout;
        uint32_t first;
    };
    for (const Face& f : {Face{"DejaVuSansMono.ttf", GlyphLayout::Ord(3, 24), 192},
                          Face{"DejaVuSans-Bold.ttf", GlyphLayout::Ord(3, 35), 192},
                          Face{"DejaVuSerif-Bold.ttf", GlyphLayout::Sub(), 192}}) {
        const std::vector<uint8_t> table = DejaVuTable(f.file, f.layout, f.first, 26);
        const TableMetrics metrics = MeasureTable(table, f.layout, 0, 26);
        EXPECT_GT(TableScore(metrics, f.layout), kReportScore)
            << f.file << " as " << f.layout << ", repeat " << metrics.repeat;
    }
}

// Outline glyphs drawn to fit the cell, as our own import draws them, leave blank rows above
// and below that let the boundary slide a row either way; the face's own descent tells where
// the glyphs start.
TEST(FontScannerTest, OutlineGlyphsStartWhereTheirFaceFitsTheCell) {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf"}) {
        for (const int32_t rows : {30, 39}) {
            const GlyphLayout layout = GlyphLayout::Ord(3, rows);
            // Padding before, code after.
            Embedded image = InFiller(DejaVuTable(file, layout, 33, 60), 30001, 40000);
            std::fill(image.bytes.begin(), image.bytes.begin() + image.offset, uint8_t{0});
            const TempDir dir;
            const std::vector<FoundFont> found = Scan(dir, image.bytes);
            ASSERT_EQ(found.size(), 1u) << file << " at " << rows << " rows";
            EXPECT_EQ(found[0].layout, layout) << file;
            EXPECT_EQ((found[0].offset - image.offset) % layout.ByteCount(), 0)
                << file << " at " << rows << " rows: offset " << found[0].offset << ", true start "
                << image.offset;
        }
    }
}

// `table` (glyphs of `layout`) after `before` bytes of zero padding, code after it: one report,
// in its layout, a whole number of glyphs from its start and covering half of it at least.
void ExpectTheTableAfterPadding(const std::vector<uint8_t>& table, const GlyphLayout& layout,
                                std::size_t before, const std::string& what) {
    Embedded image = InFiller(table, before, 40000);
    std::fill(image.bytes.begin(), image.bytes.begin() + image.offset, uint8_t{0});
    const TempDir dir;
    const std::vector<FoundFont> found = Scan(dir, image.bytes);
    ASSERT_EQ(found.size(), 1u) << what;
    EXPECT_EQ(found[0].layout, layout) << what;
    EXPECT_EQ((found[0].offset - image.offset) % layout.ByteCount(), 0)
        << what << ": offset " << found[0].offset << ", true start " << image.offset;
    EXPECT_GE(2 * found[0].glyphs, static_cast<int64_t>(table.size()) / layout.ByteCount()) << what;
}

// Outline glyphs centred in 32-pixel cells, as firmware draws them from a face, leave both outer
// byte columns (nearly) blank: the cell is the glyphs' own, not a 24-pixel one read a byte
// column too wide, whose last column only would be blank.
TEST(FontScannerTest, OutlineGlyphsCentredInWideCellsKeepTheirCell) {
    const GlyphLayout layout = GlyphLayout::Ord(4, 30);
    std::vector<uint8_t> table = DejaVuTable("DejaVuSansMono.ttf", layout, 33, 94);
    // Each row as 32 bits, its four bytes one byte column apart.
    const int64_t cells = static_cast<int64_t>(table.size()) / layout.ByteCount();
    const auto place = [&](int64_t g, int64_t c, int64_t y) {
        return static_cast<std::size_t>(g * layout.ByteCount() + c * layout.Rows() + y);
    };
    const auto rowAt = [&](int64_t g, int32_t y) {
        uint32_t row = 0;
        for (int32_t c = 0; c < 4; ++c) {
            row = row << 8U | table[place(g, c, y)];
        }
        return row;
    };
    uint32_t inked = 0;
    for (int64_t g = 0; g < cells; ++g) {
        for (int32_t y = 0; y < 30; ++y) {
            inked |= rowAt(g, y);
        }
    }
    ASSERT_NE(inked, 0U);
    const auto shift = static_cast<uint32_t>(std::countr_zero(inked) / 2);
    ASSERT_GT(shift, 4U) << "the face's glyphs are narrow enough to centre";
    for (int64_t g = 0; g < cells; ++g) {
        for (int32_t y = 0; y < 30; ++y) {
            const uint32_t row = rowAt(g, y) >> shift;
            for (int32_t c = 0; c < 4; ++c) {
                table[place(g, c, y)] =
                    static_cast<uint8_t>(row >> (8U * static_cast<uint32_t>(3 - c)));
            }
        }
    }
    ExpectTheTableAfterPadding(table, layout, 30001, "DejaVu Sans Mono centred");
}

// `count` glyphs of a DejaVu face from code `first` as the evaluation set draws them (its
// renderer, bench/scan-eval/render_ttf.cpp): at the largest size up to `pixels` that fits the
// cell's height, each glyph centred on its advance, stored under `layout`.
std::vector<uint8_t> RenderedAsEvaluated(const std::string& face, const GlyphLayout& layout,
                                         int32_t pixels, uint32_t first, uint32_t count) {
    const std::string command =
        std::string(ZEMLO_RENDER_TTF) + " /usr/share/fonts/truetype/dejavu/" + face + " " +
        std::to_string(pixels) + " " + std::to_string(layout.Width()) + " " +
        std::to_string(layout.Rows()) + " " + std::to_string(first) + " " + std::to_string(count);
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        throw std::runtime_error("cannot start " + command);
    }
    std::vector<GlyphBitmap> glyphs;
    std::array<char, 64> line{};
    for (int64_t row = 0; std::fgets(line.data(), line.size(), pipe.get()) != nullptr; ++row) {
        if (row % layout.Rows() == 0) {
            glyphs.emplace_back(layout.Width(), layout.Rows());
        }
        for (int32_t x = 0; x < layout.Width() && line[static_cast<std::size_t>(x)] != 0; ++x) {
            if (line[static_cast<std::size_t>(x)] == '1') {
                glyphs.back().Set(x, static_cast<int32_t>(row % layout.Rows()), true);
            }
        }
    }
    if (glyphs.size() != count) {
        throw std::runtime_error("the renderer drew " + std::to_string(glyphs.size()) + " glyphs");
    }
    return EncodeGlyphs(layout, glyphs);
}

// A bold proportional face centred in 32-pixel cells: its narrow glyphs leave the last byte
// column blank, its wide ones (M, W) ink the first, as glyphs of 24 pixels read a column too wide
// would. Read as 24 x 40 (the cell as large), the glyphs still read nearly as surely, their lower
// rows in the next column; the cell is theirs.
TEST(FontScannerTest, OutlineGlyphsCentredOnTheirAdvanceKeepTheirCell) {
    const GlyphLayout layout = GlyphLayout::Ord(4, 30);
    struct Run {
        uint32_t first;
        uint32_t count;
    };
    // Latin-1's letters; and capitals, lower case and Latin-1's letters, the codes between blank.
    for (const auto [first, count] : {Run{141, 83}, Run{64, 144}}) {
        ExpectTheTableAfterPadding(
            RenderedAsEvaluated("DejaVuSans-Bold.ttf", layout, 30, first, count), layout, 30001,
            "from " + std::to_string(first));
    }
}

// A monospaced face imported by our own import into 32-pixel cells: drawn from their origin,
// the glyphs leave the two right byte columns blank. Read a column off they would be centred,
// as a renderer centring them on their advance would draw them; between a licence's text,
// nothing at the edges tells the two apart, and the cell our import wrote stands.
TEST(FontScannerTest, ImportedMonospacedOutlineGlyphsKeepTheirCell) {
    const GlyphLayout layout = GlyphLayout::Ord(4, 29);
    const std::vector<uint8_t> table = DejaVuTable("DejaVuSansMono-Bold.ttf", layout, 0x4B, 48);
    const std::string gpl = "/usr/share/common-licenses/GPL-3";
    Embedded image;
    image.bytes = FileSlice(gpl, 0, 20003);
    image.offset = static_cast<int64_t>(image.bytes.size());
    image.bytes.insert(image.bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> after = FileSlice(gpl, 0, 20000);
    image.bytes.insert(image.bytes.end(), after.begin(), after.end());
    ExpectOneReportOf(image, layout, 48);
}

// Ideographs fill their cells, strokes crossing every row and many runs of pixels a row, as a
// picture's bytes do; but they keep the cell's last column blank for spacing (X11's Fangsong
// face, two rows of GB 2312). Before and after code, they are read as a table.
TEST(FontScannerTest, IdeographsKeepingTheirSpacingColumnAreATable) {
    const GlyphLayout layout = GlyphLayout::Ord(2, 16);
    for (const uint32_t row : {0x3321U, 0x4121U}) {
        SCOPED_TRACE(row);
        const std::vector<uint8_t> table =
            FittedTable("/usr/share/fonts/X11/misc/gb16fs.pcf.gz", layout, row, 94);
        ExpectOneReportOf(InFiller(table, 20011, 40000), layout, 94);
    }
}

// Greek small letters of Terminus 10 x 18 in Sub's cells, written into libc's code at an odd
// offset, keep their ink in the left byte of each row: read a byte off, their strokes cross
// the seam between a row's bytes no more than read from the right one, but the right byte
// holds all the ink.
TEST(FontScannerTest, NarrowSubGlyphsOpenTheirRowsAtTheInkedByte) {
    const GlyphLayout layout = GlyphLayout::Sub();
    const std::vector<uint8_t> table =
        FittedTable("/usr/share/consolefonts/Uni2-Terminus18x10.psf.gz", layout, 0x3B1, 25);
    Embedded image;
    image.bytes = FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0, 300000);
    image.offset = 0x30003;
    std::copy(table.begin(), table.end(), image.bytes.begin() + image.offset);
    ExpectOneReportOf(image, layout, 25);
}

// Small glyphs that reach their cells' top and bottom rows (X11's 4 x 6: KOI8-R's box drawing
// and Cyrillic) read more surely three a cell, where two of every three boundaries their
// strokes meet across lie inside the cell, than in their own cells; they are still the glyphs.
TEST(FontScannerTest, SmallGlyphsReadStackedKeepTheirHeight) {
    const GlyphLayout layout = GlyphLayout::Ord(1, 6);
    ExpectTheTableAfterPadding(
        FittedTable("/usr/share/fonts/X11/misc/4x6-KOI8-R.pcf.gz", layout, 128, 128), layout, 20011,
        "4x6-KOI8-R from 128");
}

// X11's Clean faces at 12 rows keep three rows below the baseline; over their accented letters
// (ISO 8859-2's from 160) the cedillas and ogoneks end a row above the cell's bottom, and the
// few descenders reaching it do not show: read a row early, the glyphs look like the faces
// that keep two rows with descenders to the bottom. They are read in their own cells.
TEST(FontScannerTest, CleanFacesAccentedLettersKeepTheirRows) {
    const GlyphLayout layout = GlyphLayout::Ord(1, 12);
    const std::vector<uint8_t> table =
        FittedTable("/usr/share/fonts/X11/misc/clR6x12-ISO8859-2.pcf.gz", layout, 160, 95);
    for (const std::size_t before : {std::size_t{20011}, std::size_t{33331}}) {
        const Embedded image = InFiller(table, before, 40000);
        const TempDir dir;
        const std::vector<FoundFont> found = Scan(dir, image.bytes);
        ASSERT_EQ(found.size(), 1u) << before;
        EXPECT_EQ(found[0].layout, layout) << before;
        EXPECT_EQ((found[0].offset - image.offset) % layout.ByteCount(), 0)
            << "offset " << found[0].offset << ", true start " << image.offset;
    }
}

// Firmware aligns many tables, zero padding up to the next 16 bytes after the code before them:
// where the rows blank in every glyph leave the boundary free to slide and the table borders
// filler at both ends, the aligned start is the likelier one.
TEST(FontScannerTest, AlignedTableStartsWhereItsPaddingEnds) {
    for (const char* name : {"Lat2-Terminus16.psf.gz", "Uni3-Terminus16.psf.gz"}) {
        const GlyphLayout layout = GlyphLayout::Ord(1, 16);
        std::vector<uint8_t> bytes = FileSlice(kBash, 0x20000, 30007);
        bytes.resize((bytes.size() + 15) / 16 * 16, 0);
        const auto offset = static_cast<int64_t>(bytes.size());
        const std::vector<uint8_t> table = TableBytes(ReadConsoleFont(name), layout, 64, 40);
        bytes.insert(bytes.end(), table.begin(), table.end());
        bytes.resize(bytes.size() + 40000, 0xFF); // erased flash after it
        const TempDir dir;
        const std::vector<FoundFont> found = Scan(dir, bytes);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].layout, layout) << name;
        EXPECT_EQ((found[0].offset - offset) % layout.ByteCount(), 0)
            << name << ": offset " << found[0].offset << ", true start " << offset;
    }
}

// A table that opens with a space at an odd offset in code: the blank glyph and the next one's
// blank first row look like padding before a 16-byte start a row later, where X11's 6 x 12
// read a row late has the other 12-row design. A run of blank bytes as long as a glyph is no
// padding to go by: the table keeps its own rows.
TEST(FontScannerTest, BlankFirstGlyphIsNoPaddingBeforeAnAlignment) {
    const GlyphLayout layout = GlyphLayout::Ord(1, 12);
    const std::vector<uint8_t> table =
        FittedTable("/usr/share/fonts/X11/misc/6x12.pcf.gz", layout, 32, 95);
    // Where the X11 check writes it, 0x60F03 into CMake's first MiB, with 36 KiB around it.
    Embedded image;
    image.bytes = FileSlice("/usr/bin/cmake", 0x58000, 0x12000);
    image.offset = 0x8F03;
    ASSERT_GE(image.bytes.size(), static_cast<std::size_t>(image.offset) + table.size());
    std::copy(table.begin(), table.end(), image.bytes.begin() + image.offset);
    ASSERT_EQ((image.offset + 13) % 16, 0);
    ExpectOneReportOf(image, layout, 95);
}

// Read a byte column off, each cell holds the right part of one glyph and the left part of the
// next, whose strokes run on from the cell's right edge into the next cell's left: the reading
// where they do not is the glyphs' own, though it crosses the seams inside no more often.
TEST(FontScannerTest, GlyphsCutByTheCellEdgeAreReadAColumnOn) {
    const GlyphLayout layout = GlyphLayout::Ord(3, 34);
    const Embedded image =
        InFiller(DejaVuTable("DejaVuSansMono-Bold.ttf", layout, 33, 24), 0x5003, 40000);
    const TempDir dir;
    const std::vector<FoundFont> found = Scan(dir, image.bytes);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].layout, layout);
    EXPECT_EQ((found[0].offset - image.offset) % layout.ByteCount(), 0)
        << "offset " << found[0].offset << ", true start " << image.offset;
}

// The quick count that lets the scan skip readings with no blank pixel column must see the
// columns exactly as the full measure does, in every layout, or it skips tables.
TEST(FontScannerTest, QuickColumnCountIsTheFullMeasures) {
    struct Reading {
        const char* font;
        GlyphLayout layout;
    };
    const std::vector<uint8_t> code = FileSlice(kBash, 0x20000, std::size_t{36} * 42 * 4);
    for (const Reading& r : {Reading{"Lat2-VGA16.psf.gz", GlyphLayout::Ord(1, 16)},
                             Reading{"Lat2-Terminus20x10.psf.gz", GlyphLayout::Ord(2, 20)},
                             Reading{"Lat2-Terminus20x10.psf.gz", GlyphLayout::Sub()},
                             Reading{"Lat2-Terminus32x16.psf.gz", GlyphLayout::Ord(3, 32)},
                             Reading{"Lat2-Terminus32x16.psf.gz", GlyphLayout::Ord(4, 42)}}) {
        const std::vector<uint8_t> table = TableBytes(ReadConsoleFont(r.font), r.layout, 32, 64);
        for (const std::vector<uint8_t>* bytes : {&table, &code}) {
            const int64_t count = static_cast<int64_t>(bytes->size()) / r.layout.ByteCount();
            const Blankest quick = EmptiestColumnAndRow(*bytes, r.layout, 0, count);
            const TableMetrics full = MeasureTable(*bytes, r.layout, 0, count);
            EXPECT_DOUBLE_EQ(quick.column, full.emptiestColumn)
                << r.font << " as " << r.layout << (bytes == &code ? ", bash's code" : "");
            EXPECT_DOUBLE_EQ(quick.row, full.emptiestRow)
                << r.font << " as " << r.layout << (bytes == &code ? ", bash's code" : "");
            // Counted in thirds, in one pass: as each part counted alone.
            const int64_t third = count / 3;
            const int64_t size = r.layout.ByteCount();
            const BlankestInThirds thirds =
                EmptiestColumnAndRowInThirds(*bytes, r.layout, 0, count);
            const Blankest head = EmptiestColumnAndRow(*bytes, r.layout, 0, count - third);
            const Blankest tail =
                EmptiestColumnAndRow(*bytes, r.layout, third * size, count - third);
            for (const auto& [counted, alone] :
                 {std::pair{thirds.whole, quick}, std::pair{thirds.withoutLast, head},
                  std::pair{thirds.withoutFirst, tail}}) {
                EXPECT_DOUBLE_EQ(counted.column, alone.column) << r.font << " as " << r.layout;
                EXPECT_DOUBLE_EQ(counted.row, alone.row) << r.font << " as " << r.layout;
            }
        }
    }
}

TEST(FontScannerTest, EmptyFileHasNoFont) {
    const TempDir dir;
    EXPECT_TRUE(Scan(dir, {}).empty());
}

// A table longer than a chunk of the scan, crossing chunk boundaries, is still one report; one
// worker or many find the same.
TEST(FontScannerTest, TableAcrossChunksIsOneReport) {
    const ConsoleFont font = ReadConsoleFont("Lat2-Terminus16.psf.gz");
    std::vector<uint8_t> table;
    for (int repeat = 0; repeat < 5; ++repeat) { // 5 x 224 glyphs of 16 bytes, 17920 bytes
        const std::vector<uint8_t> part = TableBytes(font, GlyphLayout::Ord(1, 16), 32, 224);
        table.insert(table.end(), part.begin(), part.end());
    }
    const Embedded image = InFiller(table, (1 << 20) - 8001, 30000);
    const TempDir dir;
    const std::vector<FoundFont> many = Scan(dir, image.bytes);
    const std::vector<FoundFont> one = Scan(dir, image.bytes, 1);
    ASSERT_EQ(many.size(), 1u);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(many[0].offset, one[0].offset);
    EXPECT_EQ(many[0].glyphs, one[0].glyphs);
    EXPECT_EQ((many[0].offset - image.offset) % 16, 0);
    EXPECT_GE(many[0].glyphs, 5 * 224 / 2);
}

// Results come sorted by offset; returning false from the progress stops the scan early.
TEST(FontScannerTest, SortedResultsAndCancel) {
    const ConsoleFont font = ReadConsoleFont("Lat2-VGA14.psf.gz");
    const std::vector<uint8_t> table = TableBytes(font, GlyphLayout::Ord(1, 14), 65, 64);
    Embedded image = InFiller(table, 9001, 3000);
    const std::vector<uint8_t> more = FileSlice(kBash, 0x30000, 1 << 20);
    image.bytes.insert(image.bytes.end(), more.begin(), more.end());
    image.bytes.insert(image.bytes.end(), table.begin(), table.end());
    const TempDir dir;
    const ImageReader reader(dir.Write("two.bin", image.bytes));
    const std::vector<FoundFont> found = ScanImage(reader);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_LT(found[0].offset, found[1].offset);

    int calls = 0;
    const std::vector<FoundFont> cancelled =
        ScanImage(reader, ScanOptions{1}, [&calls](int64_t done, int64_t total) {
            ++calls;
            EXPECT_LE(done, total);
            return false;
        });
    EXPECT_GE(calls, 1);
    EXPECT_LE(cancelled.size(), found.size());
}

} // namespace
} // namespace zemlo::scan
