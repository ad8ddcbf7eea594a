#include "scan/RealFonts.h"
#include "support/TempDir.h"
#include "tool/GlyphSheet.h"
#include "tool/ScanReport.h"

// Std
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// POSIX
#include <sys/stat.h>

// libpng
#include <png.h>

// nlohmann-json
#include <nlohmann/json.hpp>

// GTest
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zemlo::tool {
namespace {

using test::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::string& name) {
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the real zemlofont-tool with these arguments (already shell-quoted where needed).
ToolRun Tool(const TempDir& dir, const std::string& arguments) {
    const std::string out = dir.Path() + "/stdout.txt";
    const std::string err = dir.Path() + "/stderr.txt";
    const std::string command =
        std::string(ZEMLO_TOOL) + " " + arguments + " >" + out + " 2>" + err + " </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// An 8 x 14 console font at an odd offset in bash's bytes, libc's after it, and where it starts.
std::string FontImage(const TempDir& dir, int64_t* start = nullptr) {
    const test::ConsoleFont font = test::ReadConsoleFont("Lat2-VGA14.psf.gz");
    std::vector<uint8_t> bytes = test::FileSlice("/usr/bin/bash", 0x20000, 0x30001);
    const std::vector<uint8_t> table = test::TableBytes(font, GlyphLayout::Ord(1, 14), 32, 224);
    if (start != nullptr) {
        *start = static_cast<int64_t>(bytes.size());
    }
    bytes.insert(bytes.end(), table.begin(), table.end());
    const std::vector<uint8_t> tail =
        test::FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x40000, 200000);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return dir.Write("firmware.bin", bytes);
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(ScanCommandTest, JsonLinesHaveExactlyTheKeys) {
    const TempDir dir;
    int64_t start = 0;
    const std::string image = FontImage(dir, &start);
    const ToolRun run = Tool(dir, "scan --json " + image);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const nlohmann::json& font = lines[0];
    std::set<std::string> keys;
    for (const auto& item : font.items()) {
        keys.insert(item.key());
    }
    EXPECT_EQ(keys, (std::set<std::string>{"file", "offset", "layout", "width", "height", "glyphs",
                                           "score"}));
    EXPECT_EQ(font["file"], image);
    EXPECT_EQ(font["layout"], "ord");
    EXPECT_EQ(font["width"], 8);
    EXPECT_EQ(font["height"], 14);
    EXPECT_EQ((font["offset"].get<int64_t>() - start) % 14, 0);
    EXPECT_GE(font["glyphs"].get<int64_t>(), 112);
    EXPECT_GT(font["score"].get<double>(), 0.5);
    EXPECT_LE(font["score"].get<double>(), 1.0);
}

std::string Hex(int64_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// The first MiB of a program's code (gdb's unless told) with a font that zemlofont-tool imports
// at `at` (0x60F03 unless told), `count` glyphs, as `layout` (its --width/--height or
// --subtitle arguments) says; then the scan's reports.
std::vector<nlohmann::json> ImportAndScan(const TempDir& dir, const std::string& layout,
                                          const std::string& font, int32_t first,
                                          int32_t count = 95, const char* program = "/usr/bin/gdb",
                                          int64_t at = 0x60F03) {
    const std::string image = dir.Write("firmware.bin", test::FileSlice(program, 0, 1 << 20));
    const ToolRun import =
        Tool(dir, "import " + image + " --at " + Hex(at) + " " + layout + " --from " +
                      (font.starts_with('/') ? font : "/usr/share/fonts/X11/misc/" + font) +
                      " --first " + std::to_string(first) + " --count " + std::to_string(count) +
                      " --no-backup");
    EXPECT_EQ(import.status, 0) << import.err;
    const ToolRun run = Tool(dir, "scan --json " + image);
    EXPECT_EQ(run.status, 0) << run.err;
    return JsonLines(run.out);
}

// X11 fonts written into the subtitle cell by our own import, at its top: the scan finds the
// table where the import put it.
struct SubCase {
    const char* font;
    int32_t first = 32;
    int32_t count = 95;
    const char* program = "/usr/bin/gdb";
    int64_t at = 0x60F03;
};

void PrintTo(const SubCase& c, std::ostream* out) {
    *out << c.font << " " << c.first << "+" << c.count << " at " << c.at << " in " << c.program;
}

class X11SubTest : public ::testing::TestWithParam<SubCase> {};

TEST_P(X11SubTest, FindsWhatTheImportWrote) {
    const SubCase& c = GetParam();
    const TempDir dir;
    const std::vector<nlohmann::json> lines =
        ImportAndScan(dir, "--subtitle", c.font, c.first, c.count, c.program, c.at);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["layout"], "sub");
    EXPECT_EQ((lines[0]["offset"].get<int64_t>() - c.at) % 36, 0) << lines[0];
    EXPECT_GE(2 * lines[0]["glyphs"].get<int64_t>(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    NarrowFonts, X11SubTest,
    // 9 pixels wide: their right bytes are nearly all blank.
    ::testing::Values(SubCase{"9x15.pcf.gz"}, SubCase{"9x15B.pcf.gz"}, SubCase{"9x18.pcf.gz"},
                      // After bash's symbol and relocation tables, whose sparse bytes growth
                      // takes in as glyphs at the table's start (their right bytes inked): read
                      // as the font's, they inked the rows the import left blank, and the table
                      // was read two rows early.
                      SubCase{"9x15B-ISO8859-5.pcf.gz", 160, 95, "/usr/bin/bash", 0x9000},
                      SubCase{"9x15.pcf.gz", 192, 64, "/usr/bin/bash", 0x28003}));

// Kanji fill their 16 x 16 pixels, no column blank for spacing, which their many strokes a row
// (as the ideographs' own measure has them) stand for.
INSTANTIATE_TEST_SUITE_P(
    Ideographs, X11SubTest,
    ::testing::Values(SubCase{"jiskan16.pcf.gz", 0x3021, 94, "/usr/bin/bash", 0x9003},
                      SubCase{"jiskan16.pcf.gz", 0x3021, 94, "/usr/bin/bash"},
                      // JIS row 0x3C's kanji share their margins and stems less than most.
                      SubCase{"jiskan16.pcf.gz", 0x3C21, 94, "/usr/bin/bash"}));

// X11 fonts written by our own import into gdb's bytes, 95 glyphs from a code (a row of 94 of
// the CJK sets), in Ord cells:
// the scan reports each with its cell's width and height, a whole number of glyphs from where
// the import put it.
struct X11Case {
    const char* font;
    int32_t width;
    int32_t height;
    int32_t first;
    int32_t count = 95;
    const char* program = "/usr/bin/gdb"; // whose code it is written into
};

void PrintTo(const X11Case& c, std::ostream* out) {
    *out << c.font << " in " << c.width << " x " << c.height << " from " << c.first << " into "
         << c.program;
}

class X11OrdTest : public ::testing::TestWithParam<X11Case> {};

TEST_P(X11OrdTest, FindsWhatTheImportWrote) {
    const X11Case& c = GetParam();
    const TempDir dir;
    const std::vector<nlohmann::json> lines = ImportAndScan(
        dir, "--width " + std::to_string(c.width) + " --height " + std::to_string(c.height), c.font,
        c.first, c.count, c.program);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["layout"], "ord");
    EXPECT_EQ(lines[0]["width"], c.width) << lines[0];
    EXPECT_EQ(lines[0]["height"], c.height) << lines[0];
    const int64_t size = int64_t{c.width} / 8 * c.height;
    EXPECT_EQ((lines[0]["offset"].get<int64_t>() - 0x60F03) % size, 0) << lines[0];
    EXPECT_GE(2 * lines[0]["glyphs"].get<int64_t>(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    X11Fonts, X11OrdTest,
    ::testing::Values(
        // Accented capitals stand apart from their accents as a glyph stacked on another does;
        // read two glyphs a cell, the table is read again at the shorter height.
        X11Case{"7x14B.pcf.gz", 8, 14, 160},
        // 9 pixels wide in 16 x 18 cells: read as 24 x 12 (the lower rows in the middle column,
        // the last column blank), the table is read again a column narrower.
        X11Case{"9x18B-ISO8859-2.pcf.gz", 16, 18, 160},
        // A reading of the whole sample that grows into no table leaves it to its pieces.
        X11Case{"clR6x12.pcf.gz", 8, 12, 32}, X11Case{"6x10.pcf.gz", 8, 10, 32},
        X11Case{"9x15B.pcf.gz", 16, 15, 32},
        // Where the small letters start, the row above them is capitals' and ascenders' only:
        // a weak join by shared pixels, none for a join counted on the sparser row. Read as
        // glyphs stacked, these were 24 x 12 and 8 x 15.
        X11Case{"9x18.pcf.gz", 16, 18, 32}, X11Case{"9x15.pcf.gz", 16, 15, 32},
        // Glyphs of 6 and 7 rows, 570 and 665 bytes in all: read with the code beside them,
        // even 1 KiB pieces hide them; the stretch where windows line up at their height shows
        // them.
        X11Case{"4x6.pcf.gz", 8, 6, 32}, X11Case{"5x7.pcf.gz", 8, 7, 160},
        // Ideographs (Korean, Chinese) ink their cells with many strokes a row, as two glyphs
        // side by side do.
        X11Case{"k14.pcf.gz", 16, 14, 0x3021, 94}, X11Case{"gb16fs.pcf.gz", 16, 16, 0x3021, 94},
        X11Case{"gb24st.pcf.gz", 24, 24, 0x3021, 94},
        // Song-ti ideographs fill their cells so densely that under 3 % of their bytes are zero
        // (GB 2312's row 0x34), where text and compressed data have next to none.
        X11Case{"gb16st.pcf.gz", 16, 16, 0x3421, 94},
        // Inside the table, after its first sparse glyphs, the start the growth stopped at is
        // no place the firmware put a table: not moved to the aligned offset three rows on.
        X11Case{"7x14B.pcf.gz", 8, 14, 32, 95, "/usr/bin/cmake"},
        // A cell of code before the table with a 0xFF byte (a line across, as box drawing
        // draws) is no box-drawing glyph whose lines may run on into the next cell.
        X11Case{"7x13.pcf.gz", 8, 13, 160, 95, "/usr/bin/cmake"}));

// Capitals and digits, without descenders, fit more than one design of their height: read from
// where the windows' strokes stop, the blank rows between two glyphs may go either way. The
// rows below the baseline that most fonts of the height keep decide before that boundary does
// (Fixed's 18 rows, Terminus' 14, written into gdb's code).
TEST(ScanCommandTest, GlyphsWithoutDescendersAreReadInTheUsualDescent) {
    struct Case {
        const char* font;
        int32_t height;
        int32_t first;
        int32_t count;
        int64_t at;
    };
    for (const Case& c : {Case{"Lat38-Fixed18.psf.gz", 18, 97, 30, 0x30001},
                          Case{"Hebrew-Terminus14.psf.gz", 14, 65, 30, 0x40000},
                          Case{"Lat2-TerminusBold14.psf.gz", 14, 32, 64, 0x60F03}}) {
        SCOPED_TRACE(c.font);
        const TempDir dir;
        const std::vector<nlohmann::json> lines =
            ImportAndScan(dir, "--width 8 --height " + std::to_string(c.height),
                          std::string("/usr/share/consolefonts/") + c.font, c.first, c.count,
                          "/usr/bin/gdb", c.at);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["height"], c.height) << lines[0];
        EXPECT_EQ((lines[0]["offset"].get<int64_t>() - c.at) % c.height, 0) << lines[0];
        EXPECT_GE(2 * lines[0]["glyphs"].get<int64_t>(), c.count);
    }
}

TEST(ScanCommandTest, TableShowsAddressLayoutAndEditorCommand) {
    const TempDir dir;
    int64_t start = 0;
    const std::string image = FontImage(dir, &start);
    const ToolRun run = Tool(dir, "scan " + image);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> lines = JsonLines(Tool(dir, "scan --json " + image).out);
    ASSERT_EQ(lines.size(), 1u);
    const std::string address = AddressText(lines[0]["offset"].get<int64_t>());
    EXPECT_EQ(address.size(), 8u);
    EXPECT_THAT(run.out, HasSubstr(address + "  ORD 8x14"));
    EXPECT_THAT(run.out,
                HasSubstr("zemlofont --at " + address + " --width 8 --height 14 " + image));
}

// Missing, a directory, a FIFO: each named in a message, a failed exit, the good file still
// scanned; an empty file simply holds no font.
TEST(ScanCommandTest, BadFilesAreNamedAndTheOthersStillScanned) {
    const TempDir dir;
    const std::string image = FontImage(dir);
    const std::string missing = dir.Path() + "/missing.bin";
    const std::string folder = dir.Path() + "/folder";
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string empty = dir.Write("empty.bin", {});
    const ToolRun run =
        Tool(dir, "scan --json " + missing + " " + folder + " " + fifo + " " + empty + " " + image);
    EXPECT_EQ(run.status, 1);
    for (const std::string& bad : {missing, folder, fifo}) {
        EXPECT_THAT(run.err, HasSubstr(bad));
    }
    EXPECT_THAT(run.err, Not(HasSubstr(empty)));
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0]["file"], image);

    const ToolRun alone = Tool(dir, "scan --json " + empty);
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "");
}

TEST(ScanCommandTest, SheetIsAPngOfTheRightSize) {
    const TempDir dir;
    const std::string image = FontImage(dir);
    const std::string sheets = dir.Path() + "/sheets";
    const ToolRun run = Tool(dir, "scan --sheet " + sheets + " --json " + image);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    scan::FoundFont font;
    font.offset = lines[0]["offset"].get<int64_t>();
    font.layout = GlyphLayout::Ord(1, 14);
    font.glyphs = lines[0]["glyphs"].get<int64_t>();
    const std::string png = sheets + "/" + SheetName(image, font);

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&read, png.c_str()), 0) << png << ": " << read.message;
    // 64 glyphs, 16 a row: 4 rows at 1:1 (2-pixel gaps) above 4 rows at 4x (1-pixel grid), with
    // 4-pixel margins.
    EXPECT_EQ(read.width, 2u * 4 + 16 * (4 * 8 + 1) + 1);
    EXPECT_EQ(read.height, 3u * 4 + (4 * (14 + 2) - 2) + (4 * (4 * 14 + 1) + 1));
    read.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_NE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr), 0);
    // Black glyphs on white.
    const auto black = std::count(pixels.begin(), pixels.end(), 0);
    const auto white = std::count(pixels.begin(), pixels.end(), 255);
    EXPECT_GT(black, 1000);
    EXPECT_GT(white, black);
}

TEST(ScanCommandTest, HelpAndBadUsage) {
    const TempDir dir;
    const ToolRun help = Tool(dir, "scan --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--json"));
    EXPECT_THAT(help.out, HasSubstr("--sheet"));
    EXPECT_EQ(Tool(dir, "scan").status, 2);
    EXPECT_EQ(Tool(dir, "scan --bogus x").status, 2);
}

// Offsets the editor cannot reach are still listed, marked; no command is offered for them.
TEST(ScanReportTest, OffsetsBeyondTwoGibAreMarked) {
    scan::FoundFont near;
    near.offset = 0x60F00;
    near.layout = GlyphLayout::Ord(1, 16);
    near.glyphs = 256;
    near.score = 0.9;
    scan::FoundFont far = near;
    far.offset = (int64_t{1} << 31) + 0x100;
    scan::FoundFont sub = near;
    sub.offset = 0x1234;
    sub.layout = GlyphLayout::Sub();
    std::ostringstream out;
    PrintTable(out, "image.bin", {sub, near, far});
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("00001234  SUB 16x18"));
    EXPECT_THAT(text, HasSubstr("zemlofont --at 00001234 --subtitle image.bin"));
    EXPECT_THAT(text, HasSubstr("00060F00  ORD 8x16"));
    EXPECT_THAT(text, HasSubstr("zemlofont --at 00060F00 --width 8 --height 16 image.bin"));
    EXPECT_THAT(text, HasSubstr("80000100  ORD 8x16"));
    EXPECT_THAT(text, HasSubstr("beyond 2 GiB"));
    EXPECT_THAT(text, Not(HasSubstr("--at 80000100")));
}

} // namespace
} // namespace zemlo::tool
