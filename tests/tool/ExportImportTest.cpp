// export and import as a user runs them: round trips that leave the image byte for byte as it
// was, console fonts out to files kbd, bdftopcf, FreeType, ImageMagick and the C compiler take,
// and a sheet edited in ImageMagick coming back as exactly the edited bytes.

#include "fonts/Fitting.h"
#include "fonts/FontLoader.h"
#include "fonts/PsfReader.h"
#include "fonts/RawBytes.h"
#include "support/RealFonts.h"
#include "tool/ToolFixture.h"

// Std
#include <tuple>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::Backups;
using test::CommandResult;
using test::ReadAll;
using test::RunCommand;
using test::TempDir;
using test::Tool;

constexpr std::size_t kAt = 0x1230; // where the tests put their fonts: not aligned to anything

struct Layout {
    const char* name;
    std::vector<std::string> options;
    GlyphLayout layout;
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct RoundTrip {
    const char* format;
    Layout layout;
};

class RoundTrips : public testing::TestWithParam<RoundTrip> {};

// Export, then import of the same layout: --dry-run reports no change and the import writes
// nothing, leaves no backup and the image is byte for byte as it was; without --count the
// import takes exactly the exported glyphs.
TEST_P(RoundTrips, LeaveTheImageUnchanged) {
    const RoundTrip& trip = GetParam();
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    const std::string font = dir.Path() + "/font." + trip.format;
    const std::vector<std::string> at = Join({"--at", "0x1230"}, trip.layout.options);

    const CommandResult exported =
        Tool(Join(Join({"export", image}, at), {"--count", "100", "--first", "32", "-o", font}));
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("Exported 100 glyphs"), std::string::npos) << exported.out;

    const CommandResult dry =
        Tool(Join(Join({"import", image}, at), {"--from", font, "--first", "32", "--dry-run"}));
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("No change"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("Importing 100 glyphs"), std::string::npos) << dry.out;

    const CommandResult imported =
        Tool(Join(Join({"import", image}, at), {"--from", font, "--first", "32"}));
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(ReadAll(image), filler);
    EXPECT_TRUE(Backups(dir).empty());
}

const Layout k8x16{"8x16", {"--width", "8", "--height", "16"}, GlyphLayout::Ord(1, 16)};
const Layout k8x8{"8x8", {"--height", "8"}, GlyphLayout::Ord(1, 8)};
const Layout k16x32{"16x32", {"--width", "16", "--height", "32"}, GlyphLayout::Ord(2, 32)};
const Layout k24x34{"24x34", {"--width", "24", "--height", "34"}, GlyphLayout::Ord(3, 34)};
const Layout k32x42{"32x42", {"--width", "32", "--height", "42"}, GlyphLayout::Ord(4, 42)};
const Layout k32x6{"32x6", {"--width", "32", "--height", "6"}, GlyphLayout::Ord(4, 6)};
const Layout kSub{"sub", {"--subtitle"}, GlyphLayout::Sub()};

std::vector<RoundTrip> AllRoundTrips() {
    std::vector<RoundTrip> trips;
    for (const char* format : {"psf", "bdf", "png"}) {
        for (const Layout& layout : {k8x16, k8x8, k16x32, k24x34, k32x42, k32x6, kSub}) {
            trips.push_back({format, layout});
        }
    }
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrips, testing::ValuesIn(AllRoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             return std::string(info.param.format) + "_" + info.param.layout.name;
                         });

struct ConsoleFont {
    const char* file;
    Layout layout;
};

class ConsoleFonts : public testing::TestWithParam<ConsoleFont> {};

// A console font imported into the image by code, then exported: as PSF it holds the
// original's glyph for every code and kbd takes it; as BDF bdftopcf compiles it and FreeType
// reads the original's bitmaps back from the PCF.
TEST_P(ConsoleFonts, ExportedAsPsfAndBdfEqualTheOriginal) {
    const ConsoleFont& console = GetParam();
    const std::string original = test::kConsoleFonts + console.file;
    const PsfFont psf = ReadPsf(ReadRawBytes(original), console.file);
    const auto codes = psf.CodeMap();
    const TempDir dir;
    const std::string image = dir.Write("fw.bin", test::BashFiller());
    const std::vector<std::string> at = Join({"--at", "1230"}, console.layout.options);
    const CommandResult imported =
        Tool(Join(Join({"import", image}, at),
                  {"--from", original, "--first", "32", "--count", "95", "--no-backup"}));
    ASSERT_EQ(imported.status, 0) << imported.err;

    std::vector<GlyphBitmap> expected;
    for (uint32_t code = 32; code < 127; ++code) {
        expected.push_back(psf.glyphs.at(codes.at(code)));
    }
    const std::string psfOut = dir.Path() + "/out.psf";
    ASSERT_EQ(
        Tool(Join(Join({"export", image}, at), {"--first", "32", "--count", "95", "-o", psfOut}))
            .status,
        0);
    const PsfFont back = ReadPsf(ReadRawBytes(psfOut), psfOut);
    EXPECT_EQ(test::Pictures(back.glyphs), test::Pictures(expected));
    for (uint32_t code = 32; code < 127; ++code) {
        EXPECT_EQ(back.CodeMap().at(code), code - 32);
    }
    const CommandResult kbd =
        RunCommand({ZEMLO_PSFXTABLE, "-i", psfOut, "-ot", dir.Path() + "/table"});
    EXPECT_EQ(kbd.status, 0) << kbd.err;

    const std::string bdf = dir.Path() + "/out.bdf";
    const std::string pcf = dir.Path() + "/out.pcf";
    ASSERT_EQ(Tool(Join(Join({"export", image}, at), {"--first", "32", "--count", "95", "-o", bdf}))
                  .status,
              0);
    const CommandResult compiled = RunCommand({ZEMLO_BDFTOPCF, "-o", pcf, bdf});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    FontRequest request;
    request.layout = console.layout.layout;
    request.first = 32;
    const LoadedFont fromPcf = LoadFont(pcf, request);
    EXPECT_EQ(test::Pictures(FitGlyphs(fromPcf, request.layout).glyphs), test::Pictures(expected));
}

INSTANTIATE_TEST_SUITE_P(Debian, ConsoleFonts,
                         testing::Values(ConsoleFont{"Lat2-Terminus16.psf.gz", k8x16},
                                         ConsoleFont{"Lat2-VGA8.psf.gz", k8x8},
                                         ConsoleFont{
                                             "Lat2-VGA14.psf.gz",
                                             {"14", {"--height", "14"}, GlyphLayout::Ord(1, 14)}},
                                         ConsoleFont{"Lat2-Terminus32x16.psf.gz", k16x32}));

struct X11Font {
    const char* name;
    std::vector<std::string> layout;
};

class X11Fonts : public testing::TestWithParam<X11Font> {};

// Imported from the PCF that xfonts-base ships and from the BDF pcf2bdf makes of it, an X11
// font gives the image the same bytes.
TEST_P(X11Fonts, PcfAndItsBdfImportTheSameBytes) {
    const X11Font& x11 = GetParam();
    const TempDir dir;
    const std::string pcf = test::kX11Fonts + x11.name + ".pcf.gz";
    const std::string bdf = dir.Path() + "/font.bdf";
    ASSERT_EQ(RunCommand({ZEMLO_PCF2BDF, "-o", bdf, pcf}).status, 0);
    std::vector<std::vector<uint8_t>> images;
    for (const std::string& font : {pcf, bdf}) {
        const std::string image = dir.Write("fw.bin", test::BashFiller());
        // ASCII, and Latin-1 from 160 elsewhere (127-159 are no characters).
        for (const auto& [at, first, count] :
             {std::tuple{"1230", "32", "95"}, std::tuple{"8000", "160", "96"}}) {
            const CommandResult imported =
                Tool(Join(Join({"import", image, "--at", at}, x11.layout),
                          {"--from", font, "--first", first, "--count", count, "--no-backup"}));
            ASSERT_EQ(imported.status, 0) << imported.err;
            EXPECT_EQ(imported.out.find("Clipped"), std::string::npos) << imported.out;
        }
        images.push_back(ReadAll(image));
    }
    EXPECT_EQ(images[0], images[1]);
    EXPECT_NE(images[0], test::BashFiller());
}

INSTANTIATE_TEST_SUITE_P(Debian, X11Fonts,
                         testing::Values(X11Font{"6x13", {"--height", "13"}},
                                         X11Font{"9x15", {"--width", "16", "--height", "15"}},
                                         X11Font{"10x20", {"--width", "16", "--height", "20"}}));

// The sheet as ImageMagick sees it: 16 cells a row of exactly the layout's size, each pixel
// black where the image's glyph has a set bit and white elsewhere.
TEST(Export, PngSheetAsImageMagickReadsIt) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    const std::string png = dir.Path() + "/sheet.png";
    ASSERT_EQ(Tool({"export", image, "--at", "1230", "--width", "16", "--height", "20", "--count",
                    "40", "-o", png})
                  .status,
              0);
    const CommandResult size = RunCommand({ZEMLO_IDENTIFY, "-format", "%w x %h", png});
    EXPECT_EQ(size.out, "256 x 60");
    const CommandResult gray = RunCommand({ZEMLO_CONVERT, png, "-depth", "8", "gray:-"});
    ASSERT_EQ(gray.out.size(), 256U * 60U);
    const auto glyphs = test::GlyphsAt(filler, kAt, GlyphLayout::Ord(2, 20), 40);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto glyph =
                static_cast<std::size_t>(y / 20) * 16 + static_cast<std::size_t>(x / 16);
            const bool set = glyph < glyphs.size() && glyphs[glyph].Get(x % 16, y % 20);
            ASSERT_EQ(static_cast<unsigned char>(gray.out[y * 256 + x]), set ? 0 : 255)
                << x << ", " << y;
        }
    }
}

// Glyphs past the image's end export as the editor shows them (bytes there read as 0), and the
// tool says how many were cut.
TEST(Export, GlyphsPastTheEndReadAsZero) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller(1000);
    const std::string image = dir.Write("fw.bin", filler);
    const std::string psf = dir.Path() + "/tail.psf";
    // 8 glyphs of 16 bytes from 900 (0x384): 6 whole, one cut at 996-1000, one wholly outside.
    const CommandResult result =
        Tool({"export", image, "--at", "384", "--height", "16", "--count", "8", "-o", psf});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Note: 2 of the glyphs ran past the end"), std::string::npos)
        << result.out;
    const PsfFont font = ReadPsf(ReadRawBytes(psf), psf);
    std::vector<uint8_t> expected(std::size_t{8} * 16, 0);
    std::copy(filler.begin() + 900, filler.end(), expected.begin());
    EXPECT_EQ(test::Pictures(font.glyphs),
              test::Pictures(test::GlyphsAt(expected, 0, GlyphLayout::Ord(1, 16), 8)));
}

// The C array compiles and holds exactly the image's bytes, in the image's order.
TEST(Export, CArrayHoldsTheImageBytes) {
    const TempDir dir;
    const std::vector<uint8_t> filler = test::BashFiller();
    const std::string image = dir.Write("fw.bin", filler);
    for (const char* name : {"font.c", "font.h"}) {
        ASSERT_EQ(Tool({"export", image, "--at", "1230", "--width", "24", "--height", "20",
                        "--count", "7", "-o", dir.Path() + "/" + name})
                      .status,
                  0);
    }
    const std::string main = "#include <stdio.h>\n#include \"font.h\"\n"
                             "int main(void) {\n"
                             "    fwrite(font, 1, sizeof font, stdout);\n"
                             "    return FONT_COUNT * FONT_GLYPH_BYTES == sizeof font ? 0 : 3;\n"
                             "}\n";
    dir.Write("main.c", std::vector<uint8_t>(main.begin(), main.end()));
    const std::string program = dir.Path() + "/dump";
    const CommandResult built = RunCommand(
        {ZEMLO_CC, "-Wall", "-Wextra", "-Werror", "-o", program, dir.Path() + "/main.c"});
    ASSERT_EQ(built.status, 0) << built.err;
    const CommandResult source = RunCommand({ZEMLO_CC, "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                             dir.Path() + "/font.o", dir.Path() + "/font.c"});
    EXPECT_EQ(source.status, 0) << source.err;
    const CommandResult dumped = RunCommand({program});
    EXPECT_EQ(dumped.status, 0);
    const std::vector<uint8_t> expected(filler.begin() + kAt,
                                        filler.begin() + kAt + std::size_t{7} * 60);
    EXPECT_EQ(std::vector<uint8_t>(dumped.out.begin(), dumped.out.end()), expected);
    // Output names that are no C identifier still give an array the compiler takes.
    for (const char* name : {"int.c", "2nd font.c", "_Reserved.c", "my-font.h"}) {
        const std::string out = dir.Path() + "/" + name;
        ASSERT_EQ(
            Tool({"export", image, "--at", "1230", "--height", "8", "--count", "2", "-o", out})
                .status,
            0);
        // A header is included, here by a file that does not even use the array.
        const std::string unit = out.ends_with(".h") ? out + ".c" : out;
        if (unit != out) {
            const std::string text = "#include \"" + out + "\"\nint unused_font_user;\n";
            dir.Write(std::string(name) + ".c", std::vector<uint8_t>(text.begin(), text.end()));
        }
        const CommandResult compiled =
            RunCommand({ZEMLO_CC, "-Wall", "-Wextra", "-Werror", "-c", "-o", "/dev/null", unit});
        EXPECT_EQ(compiled.status, 0) << name << "\n" << compiled.err;
    }
}

// A sheet edited with ImageMagick comes back as exactly the bytes of the drawn pixels: every
// other byte of the image stays as it was.
TEST(Import, EditedSheetChangesOnlyTheEditedBytes) {
    const TempDir dir;
    const std::string image = dir.Write("fw.bin", test::BashFiller());
    const GlyphLayout layout = GlyphLayout::Ord(2, 20);
    const std::vector<std::string> at = {"--at", "1230", "--width", "16", "--height", "20"};
    const std::string sheet = dir.Path() + "/sheet.png";
    const std::string edited = dir.Path() + "/edited.png";
    ASSERT_EQ(Tool(Join(Join({"export", image}, at), {"--count", "40", "-o", sheet})).status, 0);
    const std::vector<uint8_t> before = ReadAll(image);
    const auto glyphs = test::GlyphsAt(before, kAt, layout, 40);
    // Three pixels flipped: in glyphs 0, 17 and 39, one in each byte column.
    const std::vector<std::pair<int, int>> points = {{3, 5}, {16 + 12, 20 + 19}, {7 * 16 + 8, 40}};
    std::vector<std::string> draw = {ZEMLO_CONVERT, sheet};
    std::vector<std::size_t> expectedOffsets;
    for (const auto& [x, y] : points) {
        const auto glyph = static_cast<std::size_t>(y / 20) * 16 + static_cast<std::size_t>(x / 16);
        const bool set = glyphs[glyph].Get(x % 16, y % 20);
        draw.insert(draw.end(), {"-fill", set ? "white" : "black", "-draw",
                                 "point " + std::to_string(x) + "," + std::to_string(y)});
        const GlyphBit bit = layout.BitOf({x % 16, y % 20});
        expectedOffsets.push_back(kAt + glyph * layout.ByteCount() +
                                  static_cast<std::size_t>(bit.offset));
    }
    draw.push_back(edited);
    ASSERT_EQ(RunCommand(draw).status, 0);
    const CommandResult dry =
        Tool(Join(Join({"import", image}, at), {"--from", edited, "--dry-run"}));
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("would change 3 glyphs and 3 of 1600 bytes"), std::string::npos)
        << dry.out;
    EXPECT_EQ(ReadAll(image), before);
    const CommandResult imported = Tool(Join(Join({"import", image}, at), {"--from", edited}));
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Changed 3 glyphs and 3 bytes"), std::string::npos) << imported.out;
    const std::vector<uint8_t> after = ReadAll(image);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            changed.push_back(i);
        }
    }
    std::sort(expectedOffsets.begin(), expectedOffsets.end());
    EXPECT_EQ(changed, expectedOffsets);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(__builtin_popcount(after[changed[i]] ^ before[changed[i]]), 1);
    }
}

// A TrueType face into 24 x 34 glyphs, and the sheet of them: the picture in the README.
TEST(Import, TrueTypeFaceFillsTheCellsWithoutClipping) {
    const TempDir dir;
    const std::string image = dir.Write("fw.bin", test::BashFiller());
    const CommandResult imported =
        Tool({"import", image, "--at", "1230", "--width", "24", "--height", "34", "--from",
              test::kDejaVuMono, "--first", "32", "--count", "95", "--no-backup"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("DejaVu Sans Mono rendered at"), std::string::npos) << imported.out;
    EXPECT_EQ(imported.out.find("Clipped"), std::string::npos) << imported.out;
    const auto glyphs = test::GlyphsAt(ReadAll(image), kAt, GlyphLayout::Ord(3, 34), 95);
    EXPECT_TRUE(glyphs[0].IsBlank()); // the space
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_GT(glyphs[i].SetCount(), 8) << "code " << 32 + i << "\n" << glyphs[i];
    }
}

} // namespace
} // namespace zemlo
