// BDF out: bdftopcf compiles it and FreeType reads the same bitmaps back, from the BDF and from
// the PCF; a C array compiles and holds the image's bytes.

#include "fonts/BdfWriter.h"
#include "fonts/CArrayWriter.h"
#include "fonts/Fitting.h"
#include "fonts/FontLoader.h"
#include "fonts/PsfReader.h"
#include "model/GlyphTable.h"
#include "support/Command.h"
#include "support/RealFonts.h"
#include "support/TempDir.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::RunCommand;
using test::TempDir;

// Turns a packaged console font into the in-memory export the tests feed to the writers, then
// judges their output with outside tools: bdftopcf and FreeType for BDF, a C compiler for arrays.
// The PSF's own cell size picks the layout, and `bytes` is encoded from `glyphs` in that layout,
// so the two agree only until one is changed. The fixed name matters too, because the C test
// programs spell the array and its macros from it.
ExportedFont ConsoleFont(const std::string& file, uint32_t first) {
    const PsfFont psf = ReadPsf(ReadRawBytes(test::kConsoleFonts + file), file);
    ExportedFont font;
    font.layout = *GlyphLayout::OrdFromPixels(psf.width, psf.height);
    font.first = first;
    font.glyphs = psf.glyphs;
    font.bytes = EncodeGlyphs(font.layout, font.glyphs);
    font.origin = file;
    font.name = "console_font";
    return font;
}

class BdfOut : public testing::TestWithParam<const char*> {};

TEST_P(BdfOut, BdftopcfCompilesAndFreeTypeReadsTheSameBits) {
    const ExportedFont font = ConsoleFont(GetParam(), 0);
    const TempDir dir;
    const std::string text = WriteBdf(font);
    const std::string bdf = dir.Write("font.bdf", std::vector<uint8_t>(text.begin(), text.end()));
    const std::string pcf = dir.Path() + "/font.pcf";
    const test::CommandResult compiled = RunCommand({ZEMLO_BDFTOPCF, "-o", pcf, bdf});
    // Fatal, since without a compiled PCF the loop below would have nothing to load for its second
    // file.
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, ""); // not even a warning
    for (const std::string& file : {bdf, pcf}) {
        FontRequest request;
        request.layout = font.layout;
        request.first = 0;
        // `count` stays at its default, so a glyph dropped or added by the writer shows up in the
        // size check instead of being hidden by a requested number.
        const LoadedFont back = LoadFont(file, request); // as many as there are from code 0
        ASSERT_EQ(back.glyphs.size(), font.glyphs.size()) << file;
        // Fitting puts each loaded bitmap back at its place in the full cell, so the comparison
        // covers offsets and baseline as well as ink.
        const FittedGlyphs fitted = FitGlyphs(back, font.layout);
        EXPECT_TRUE(fitted.clipped.empty());
        EXPECT_EQ(test::Pictures(fitted.glyphs), test::Pictures(font.glyphs)) << file;
    }
}

// Cells of 8 x 16, 8 x 8, 8 x 14 and 16 x 32 cover rows of one and of two bytes.
INSTANTIATE_TEST_SUITE_P(Debian, BdfOut,
                         testing::Values("Lat2-Terminus16.psf.gz", "Lat2-VGA8.psf.gz",
                                         "Lat2-VGA14.psf.gz", "Lat2-Terminus32x16.psf.gz"));

// Built with the C compiler, warnings as errors, each program prints its array.
std::vector<uint8_t> CompiledBytes(const TempDir& dir, const std::string& program,
                                   const std::vector<std::string>& sources) {
    std::vector<std::string> argv = {ZEMLO_CC,    "-std=c99", "-Wall", "-Wextra",
                                     "-pedantic", "-Werror",  "-o",    dir.Path() + "/" + program};
    for (const std::string& source : sources) {
        argv.push_back(dir.Path() + "/" + source);
    }
    const test::CommandResult built = RunCommand(argv);
    // Not ASSERT: GoogleTest's fatal checks need a function returning void, so a failed build is
    // reported and the run is still tried.
    EXPECT_EQ(built.status, 0) << built.err;
    const test::CommandResult run = RunCommand({dir.Path() + "/" + program});
    EXPECT_EQ(run.status, 0) << "the size macros are wrong";
    return {run.out.begin(), run.out.end()};
}

// Both forms compile without a warning, and the array holds the bytes as given.
TEST(CArray, CompilesAndHoldsTheImageBytes) {
    ExportedFont font = ConsoleFont("Lat2-Terminus32x16.psf.gz", 32);
    font.glyphs.resize(20);
    // Encoded again because `bytes` still held the whole font: 20 glyphs of 2 bytes x 32 rows make
    // 1280.
    font.bytes = EncodeGlyphs(font.layout, font.glyphs);
    const TempDir dir;
    const auto put = [&](const std::string& name, const std::string& text) {
        dir.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    put("font.c", WriteCArray(font, CArrayKind::Source));
    put("font.h", WriteCArray(font, CArrayKind::Header));
    const std::string check = "CONSOLE_FONT_WIDTH == 16 && CONSOLE_FONT_HEIGHT == 32 && "
                              "CONSOLE_FONT_FIRST == 32 && CONSOLE_FONT_COUNT == 20 && "
                              "CONSOLE_FONT_GLYPH_BYTES == 64 ? 0 : 3";
    // Including the header twice proves that repeated inclusion compiles; a wrong macro makes the
    // program exit with 3.
    put("header.c", "#include <stdio.h>\n#include \"font.h\"\n#include \"font.h\"\n"
                    "int main(void) {\n"
                    "    fwrite(console_font, 1, sizeof console_font, stdout);\n"
                    "    return " +
                        check + ";\n}\n");
    // Declares the array itself, so linking succeeds only if font.c defines it with external
    // linkage.
    put("source.c", "#include <stdio.h>\nextern const unsigned char console_font[1280];\n"
                    "int main(void) {\n"
                    "    fwrite(console_font, 1, 1280, stdout);\n    return 0;\n}\n");
    EXPECT_EQ(CompiledBytes(dir, "header", {"header.c"}), font.bytes);
    EXPECT_EQ(CompiledBytes(dir, "source", {"source.c", "font.c"}), font.bytes);
}

} // namespace
} // namespace zemlo
