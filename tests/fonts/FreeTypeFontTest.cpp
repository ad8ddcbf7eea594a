// Fonts through FreeType: X11's bitmap fonts as PCF and as BDF, and a TrueType face rendered in
// black and white.

#include "fonts/Fitting.h"
#include "fonts/FontError.h"
#include "fonts/FontLoader.h"
#include "support/Command.h"
#include "support/RealFonts.h"
#include "support/TempDir.h"

// Std
#include <fstream>
#include <set>
#include <sstream>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::RunCommand;
using test::TempDir;

struct X11Font {
    const char* name;
    int32_t width; // the layout's width: the font's cell rounded up to whole bytes
    int32_t height;
};

class X11Fonts : public testing::TestWithParam<X11Font> {};

FontRequest Request(const GlyphLayout& layout, uint32_t first, int64_t count) {
    FontRequest request;
    request.layout = layout;
    request.first = first;
    request.count = count;
    return request;
}

// The glyph for `code` in a BDF file as its text spells it: BBX and the hex rows.
SourceGlyph BdfGlyph(const std::string& file, uint32_t code, int32_t ascent) {
    std::ifstream in(file);
    std::string line;
    bool found = false;
    SourceGlyph glyph;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xoff = 0;
    int32_t yoff = 0;
    while (std::getline(in, line)) {
        if (line == "ENCODING " + std::to_string(code)) {
            found = true;
        } else if (found && line.starts_with("BBX ")) {
            std::istringstream(line.substr(4)) >> width >> height >> xoff >> yoff;
        } else if (found && line == "BITMAP") {
            glyph.bitmap = GlyphBitmap(width, height);
            for (int32_t y = 0; y < height && std::getline(in, line); ++y) {
                const unsigned long bits = std::stoul(line, nullptr, 16);
                const auto bitsWide = static_cast<int32_t>(line.size() * 4);
                for (int32_t x = 0; x < width; ++x) {
                    glyph.bitmap.Set(x, y, (bits >> (bitsWide - 1 - x) & 1) != 0);
                }
            }
            glyph.left = xoff;
            glyph.top = yoff + height;
            (void)ascent;
            return glyph;
        }
    }
    ADD_FAILURE() << "no glyph " << code << " in " << file;
    return glyph;
}

// The PCF that xfonts-base ships and the BDF pcf2bdf makes of it give the same bits in the
// cell, and those are the bits the BDF text spells out.
TEST_P(X11Fonts, PcfAndItsBdfGiveTheSameBits) {
    const X11Font& x11 = GetParam();
    const TempDir dir;
    const std::string pcf = test::kX11Fonts + x11.name + ".pcf.gz";
    const std::string bdf = dir.Path() + "/" + x11.name + ".bdf";
    const test::CommandResult made = RunCommand({ZEMLO_PCF2BDF, "-o", bdf, pcf});
    ASSERT_EQ(made.status, 0) << made.err;
    const GlyphLayout layout = *GlyphLayout::OrdFromPixels(x11.width, x11.height);
    for (const auto& [first, count] : {std::pair<uint32_t, int64_t>{32, 95}, {160, 96}}) {
        const LoadedFont fromPcf = LoadFont(pcf, Request(layout, first, count));
        const LoadedFont fromBdf = LoadFont(bdf, Request(layout, first, count));
        EXPECT_NE(fromPcf.description.find("PCF"), std::string::npos) << fromPcf.description;
        EXPECT_NE(fromBdf.description.find("BDF"), std::string::npos) << fromBdf.description;
        const FittedGlyphs a = FitGlyphs(fromPcf, layout);
        const FittedGlyphs b = FitGlyphs(fromBdf, layout);
        ASSERT_EQ(a.glyphs, b.glyphs) << x11.name;
        EXPECT_TRUE(a.clipped.empty()) << x11.name;
        for (const uint32_t code : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0xE9}}) {
            if (code < first || code >= first + count) {
                continue;
            }
            const SourceGlyph& got = fromPcf.glyphs[code - first];
            const SourceGlyph spelled = BdfGlyph(bdf, code, fromPcf.ascent);
            EXPECT_EQ(got.bitmap, spelled.bitmap) << x11.name << " code " << code;
            EXPECT_EQ(got.left, spelled.left);
            EXPECT_EQ(got.top, spelled.top);
            EXPECT_FALSE(a.glyphs[code - first].IsBlank());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Debian, X11Fonts,
                         testing::Values(X11Font{"6x13", 8, 13}, X11Font{"9x15", 16, 15},
                                         X11Font{"10x20", 16, 20}));

// DejaVu Sans Mono at 24 x 34: every printable ASCII letter inked, all different, nothing
// clipped at the size chosen; a size too large for the cell clips and says which.
TEST(FreeTypeFont, RendersAnOutlineFaceIntoTheCell) {
    const GlyphLayout layout = GlyphLayout::Ord(3, 34);
    const LoadedFont font = LoadFont(test::kDejaVuMono, Request(layout, 33, 94));
    EXPECT_NE(font.description.find("DejaVu Sans Mono rendered at"), std::string::npos)
        << font.description;
    const FittedGlyphs fitted = FitGlyphs(font, layout);
    EXPECT_TRUE(fitted.clipped.empty());
    std::set<std::string> pictures;
    for (const GlyphBitmap& glyph : fitted.glyphs) {
        EXPECT_FALSE(glyph.IsBlank());
        pictures.insert(glyph.ToText());
    }
    EXPECT_EQ(pictures.size(), 94U);
    // The baseline at the ascent: 'x' and 'H' share their bottom row, 'g' reaches below it.
    const auto bottom = [&](char c) {
        const GlyphBitmap& glyph = fitted.glyphs[static_cast<std::size_t>(c - 33)];
        int32_t last = -1;
        for (int32_t y = 0; y < glyph.Height(); ++y) {
            for (int32_t x = 0; x < glyph.Width(); ++x) {
                last = glyph.Get(x, y) ? y : last;
            }
        }
        return last;
    };
    EXPECT_EQ(bottom('x'), bottom('H'));
    EXPECT_EQ(bottom('H'), font.ascent - 1);
    EXPECT_GT(bottom('g'), bottom('H'));

    FontRequest large = Request(layout, 33, 94);
    large.sizePixels = 48;
    EXPECT_FALSE(FitGlyphs(LoadFont(test::kDejaVuMono, large), layout).clipped.empty());
}

TEST(FreeTypeFont, RefusesMissingCodesAndUnreadableFiles) {
    const GlyphLayout layout = GlyphLayout::Ord(1, 13);
    const std::string pcf = test::kX11Fonts + "6x13.pcf.gz";
    try {
        (void)LoadFont(pcf, Request(layout, 0x10FFF0, 2));
        ADD_FAILURE() << "no complaint";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find("U+10FFF0, U+10FFF1"), std::string::npos)
            << error.what();
    }
    const TempDir dir;
    const std::string junk = dir.Write("junk.ttf", std::vector<uint8_t>(4096, 0x5A));
    EXPECT_THROW((void)LoadFont(junk, Request(layout, 32, 1)), FontError);
    EXPECT_THROW((void)LoadFont(dir.Path() + "/missing.bdf", Request(layout, 32, 1)), FontError);
}

} // namespace
} // namespace zemlo
