// The PSF reader and writer against Debian's console fonts and kbd's own tools.

#include "fonts/FontError.h"
#include "fonts/Gunzip.h"
#include "fonts/PsfReader.h"
#include "fonts/PsfWriter.h"
#include "model/GlyphLayout.h"
#include "support/Command.h"
#include "support/RealFonts.h"
#include "support/TempDir.h"

// Std
#include <sstream>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::kConsoleFonts;
using test::RunCommand;
using test::TempDir;

std::vector<uint8_t> Unpacked(const std::string& file) {
    return Gunzip(ReadRawBytes(kConsoleFonts + file), file);
}

// kbd's psfgettable reading of the font's table: per glyph its single code points.
std::vector<std::vector<uint32_t>> KbdTable(const TempDir& dir, const std::vector<uint8_t>& psf) {
    const std::string file = dir.Write("font.psf", psf);
    const test::CommandResult result = RunCommand({ZEMLO_PSFGETTABLE, file});
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::vector<uint32_t>> table;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string position;
        words >> position;
        const auto glyph = std::stoul(position, nullptr, 16);
        if (table.size() <= glyph) {
            table.resize(glyph + 1);
        }
        std::string code;
        while (words >> code) {
            if (code.find(',') == std::string::npos) { // a sequence: not a glyph of its own
                table[glyph].push_back(
                    static_cast<uint32_t>(std::stoul(code.substr(2), nullptr, 16)));
            }
        }
    }
    return table;
}

struct ConsoleFont {
    const char* file;
    int32_t version;
    int32_t width;
    int32_t height;
    std::size_t count;
};

class ConsoleFonts : public testing::TestWithParam<ConsoleFont> {};

// Sizes, glyph count and the whole Unicode table as kbd reads them.
TEST_P(ConsoleFonts, ReadAsKbdReadsThem) {
    const ConsoleFont& expected = GetParam();
    const TempDir dir;
    const std::vector<uint8_t> bytes = Unpacked(expected.file);
    const PsfFont font = ReadPsf(ReadRawBytes(kConsoleFonts + expected.file), expected.file);
    EXPECT_EQ(font.version, expected.version);
    EXPECT_EQ(font.width, expected.width);
    EXPECT_EQ(font.height, expected.height);
    ASSERT_EQ(font.glyphs.size(), expected.count);
    ASSERT_TRUE(font.hasUnicodeTable);
    std::vector<std::vector<uint32_t>> kbd = KbdTable(dir, bytes);
    kbd.resize(font.codes.size());
    EXPECT_EQ(font.codes, kbd);
}

// Written back as PSF 2, kbd takes the file and finds code first + i on glyph i, and our reader
// reads the same glyphs back.
TEST_P(ConsoleFonts, WrittenAsPsf2KbdAndWeReadTheSame) {
    const ConsoleFont& expected = GetParam();
    const PsfFont original = ReadPsf(ReadRawBytes(kConsoleFonts + expected.file), expected.file);
    ExportedFont font;
    font.layout = *GlyphLayout::OrdFromPixels(original.width, original.height);
    font.first = 0x400; // Cyrillic on, so the table needs two-byte UTF-8
    font.glyphs = original.glyphs;
    const std::vector<uint8_t> psf = WritePsf(font);

    const TempDir dir;
    const std::string file = dir.Write("out.psf", psf);
    const test::CommandResult accepted =
        RunCommand({ZEMLO_PSFXTABLE, "-i", file, "-ot", dir.Path() + "/table.txt"});
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    const std::vector<std::vector<uint32_t>> kbd = KbdTable(dir, psf);
    ASSERT_EQ(kbd.size(), original.glyphs.size());
    for (std::size_t i = 0; i < kbd.size(); ++i) {
        EXPECT_EQ(kbd[i], std::vector<uint32_t>{0x400 + static_cast<uint32_t>(i)});
    }
    const PsfFont back = ReadPsf(psf, "out.psf");
    EXPECT_EQ(back.version, 2);
    EXPECT_EQ(back.glyphs, original.glyphs);
}

INSTANTIATE_TEST_SUITE_P(Debian, ConsoleFonts,
                         testing::Values(ConsoleFont{"Lat2-Terminus16.psf.gz", 1, 8, 16, 256},
                                         ConsoleFont{"Lat2-VGA8.psf.gz", 1, 8, 8, 256},
                                         ConsoleFont{"Lat2-VGA14.psf.gz", 1, 8, 14, 256},
                                         ConsoleFont{"Uni2-VGA14.psf.gz", 1, 8, 14, 512},
                                         ConsoleFont{"Lat2-Terminus32x16.psf.gz", 2, 16, 32, 256}));

// An 8-pixel PSF 1 glyph is one byte a row, top to bottom: exactly the 1 x N byte-column
// layout, so GlyphLayout's decoding of the raw bytes checks the reader's.
TEST(PsfReader, EightWideGlyphsAreTheirRowBytes) {
    const std::vector<uint8_t> bytes = Unpacked("Lat2-Terminus16.psf.gz");
    const PsfFont font = ReadPsf(bytes, "Lat2-Terminus16");
    const GlyphLayout column = GlyphLayout::Ord(1, 16);
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const auto raw = std::span<const uint8_t>(bytes).subspan(4 + 16 * i, 16);
        ASSERT_EQ(font.glyphs[i], GlyphBitmap::Decode(column, raw)) << "glyph " << i;
    }
    EXPECT_EQ(font.CodeMap().at('A'), 'A'); // Lat2 keeps ASCII in place
}

struct Damage {
    const char* what;
    std::vector<uint8_t> (*make)(std::vector<uint8_t>);
    const char* message; // part of the message the reader must give
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

void PutLe32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Every damage to a real font is refused with a message, never read past its bytes.
TEST(PsfReader, RefusesDamagedFonts) {
    const std::vector<uint8_t> psf1 = Unpacked("Lat2-Terminus16.psf.gz");
    const std::vector<uint8_t> psf2 = Unpacked("Lat2-Terminus32x16.psf.gz");
    const std::vector<std::pair<std::vector<uint8_t>, const char*>> cases = {
        {Cut(psf1, 3), "header is cut short"},
        {Cut(psf1, 4 + 256 * 16 - 1), "bytes of glyphs"},
        {Cut(psf1, 4 + 256 * 16 + 10), "Unicode table ends"},
        {Cut(psf2, 31), "header is cut short"},
        {Cut(psf2, 32 + 256 * 64 - 1), "bytes of glyphs"},
        {Cut(psf2, psf2.size() - 1), "Unicode table ends"},
        {[&] {
             auto b = psf2;
             PutLe32(b, 20, 63);
             return b;
         }(),
         "take 63 bytes"},
        {[&] {
             auto b = psf2;
             PutLe32(b, 16, 0);
             return b;
         }(),
         "claims 0 glyphs"},
        {[&] {
             auto b = psf2;
             PutLe32(b, 16, 0xFFFFFFFF);
             return b;
         }(),
         "claims"},
        {[&] {
             auto b = psf2;
             PutLe32(b, 28, 0);
             return b;
         }(),
         "0 x 32 pixels"},
        {[&] {
             auto b = psf2;
             PutLe32(b, 8, 0x7FFFFFFF);
             return b;
         }(),
         "header size"},
        {[&] {
             auto b = psf2;
             b[32 + 256 * 64] = 0xC3;
             b[33 + 256 * 64] = 0x41;
             return b;
         }(),
         "bad UTF-8"},
        {[&] {
             auto b = psf1;
             b[3] = 0;
             return b;
         }(),
         "0 rows high"},
        {std::vector<uint8_t>{'P', 'S', 'F', '!'}, "does not start as PSF"},
        {Cut(ReadRawBytes(kConsoleFonts + "Lat2-Terminus16.psf.gz"), 100), "gzip data"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            (void)ReadPsf(bytes, "damaged.psf");
            ADD_FAILURE() << "read without complaint; expected: " << message;
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos)
                << error.what() << "\nexpected: " << message;
            EXPECT_NE(std::string(error.what()).find("damaged.psf"), std::string::npos);
        }
    }
}

// A gzip stream that unpacks to far more than any font is refused, not unpacked into memory.
TEST(Gunzip, RefusesAnUnpackingBomb) {
    const TempDir dir;
    const std::string zeros = dir.Path() + "/zeros";
    ASSERT_EQ(test::RunShell("head -c 80000000 /dev/zero | gzip -9 > " + zeros).status, 0);
    const std::vector<uint8_t> packed = ReadRawBytes(zeros);
    EXPECT_LT(packed.size(), 100000U);
    EXPECT_THROW((void)Gunzip(packed, "zeros"), FontError);
}

} // namespace
} // namespace zemlo
