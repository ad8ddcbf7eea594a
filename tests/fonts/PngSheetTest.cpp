// PNG sheets: written for ImageMagick to read, read back whatever form an editor saved them in.

#include "fonts/PngSheet.h"
#include "fonts/FontError.h"
#include "fonts/PsfReader.h"
#include "support/Command.h"
#include "support/RealFonts.h"
#include "support/TempDir.h"

// Std
#include <algorithm>
#include <sstream>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::RunCommand;
using test::TempDir;

// 40 glyphs of a real console font: two full rows of the sheet and a part row.
ExportedFont Terminus(int32_t count = 40) {
    const PsfFont psf =
        ReadPsf(ReadRawBytes(test::kConsoleFonts + "Lat2-Terminus16.psf.gz"), "Lat2-Terminus16");
    ExportedFont font;
    font.layout = GlyphLayout::Ord(1, 16);
    font.first = 65;
    font.glyphs.assign(psf.glyphs.begin() + 65, psf.glyphs.begin() + 65 + count);
    font.origin = "test";
    return font;
}

// ImageMagick's reading of every pixel: black (0) or white (255) at x, y.
std::vector<std::vector<int>> MagickPixels(const std::string& file, int width, int height) {
    const test::CommandResult result = RunCommand({ZEMLO_CONVERT, file, "-depth", "8", "gray:-"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.size(), static_cast<std::size_t>(width * height));
    std::vector<std::vector<int>> pixels(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[y][x] = static_cast<unsigned char>(result.out.at(y * width + x));
        }
    }
    return pixels;
}

// ImageMagick reads a 1-bit grey sheet of 16 cells a row, each glyph's pixels in its cell and
// white everywhere else (the part row included).
TEST(PngSheet, ImageMagickReadsTheGlyphs) {
    const ExportedFont font = Terminus();
    const TempDir dir;
    const std::string file = dir.Write("sheet.png", WritePngSheet(font));
    const test::CommandResult identify = RunCommand({ZEMLO_IDENTIFY, "-format",
                                                     "%w %h %[png:IHDR.bit-depth-orig] "
                                                     "%[png:IHDR.color-type-orig]",
                                                     file});
    ASSERT_EQ(identify.status, 0) << identify.err;
    EXPECT_EQ(identify.out, "128 48 1 0"); // 16 x 8 wide, 3 x 16 high, 1 bit, grey
    const auto pixels = MagickPixels(file, 128, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 128; ++x) {
            const auto glyph =
                static_cast<std::size_t>(y / 16) * 16 + static_cast<std::size_t>(x / 8);
            const bool set = glyph < font.glyphs.size() && font.glyphs[glyph].Get(x % 8, y % 16);
            ASSERT_EQ(pixels[y][x], set ? 0 : 255) << "pixel " << x << ", " << y;
        }
    }
}

// Saved again by an image editor in another form (8-bit grey, RGB, a palette, grey with alpha,
// interlaced), the sheet still reads as the same glyphs.
TEST(PngSheet, ReadsTheFormsEditorsSave) {
    const ExportedFont font = Terminus();
    const TempDir dir;
    const std::string sheet = dir.Write("sheet.png", WritePngSheet(font));
    const std::vector<std::vector<std::string>> forms = {
        {"-depth", "8", "PNG8:" + dir.Path() + "/palette.png"},
        {"-type", "TrueColor", "PNG24:" + dir.Path() + "/rgb.png"},
        {"-alpha", "on", "-depth", "16", "PNG64:" + dir.Path() + "/rgba16.png"},
        {"-interlace", "PNG", "-depth", "8", "-type", "Grayscale",
         "PNG:" + dir.Path() + "/interlaced.png"},
    };
    for (const auto& form : forms) {
        std::vector<std::string> argv = {ZEMLO_CONVERT, sheet};
        argv.insert(argv.end(), form.begin(), form.end());
        ASSERT_EQ(RunCommand(argv).status, 0) << form.back();
        const std::string saved = form.back().substr(form.back().find(':') + 1);
        const PngSheet read = ReadPngSheet(ReadRawBytes(saved), 8, 16, saved);
        // ImageMagick keeps our note, so the count comes back too.
        EXPECT_EQ(read.glyphs, font.glyphs) << saved;
        EXPECT_EQ(read.first, std::optional<uint32_t>(65));
    }
}

// Our own sheet keeps its note: the count and first code come back with the glyphs.
TEST(PngSheet, RoundTripKeepsCountAndFirstCode) {
    for (const int32_t count : {1, 16, 17, 40}) {
        const ExportedFont font = Terminus(count);
        const PngSheet read = ReadPngSheet(WritePngSheet(font), 8, 16, "sheet.png");
        EXPECT_EQ(read.glyphs, font.glyphs) << count;
        EXPECT_EQ(read.first, std::optional<uint32_t>(65));
    }
}

TEST(PngSheet, RefusesSheetsOfAnotherCell) {
    const std::vector<uint8_t> sheet = WritePngSheet(Terminus());
    const std::vector<std::pair<std::pair<int32_t, int32_t>, const char*>> cases = {
        {{8, 12}, "is a sheet of 8 x 16 glyphs"}, // the note says otherwise
        {{16, 16}, "is a sheet of 8 x 16 glyphs"},
    };
    for (const auto& [cell, message] : cases) {
        try {
            (void)ReadPngSheet(sheet, cell.first, cell.second, "sheet.png");
            ADD_FAILURE() << "no complaint for " << cell.first << " x " << cell.second;
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    // Without a note only the size tells: 128 x 48 is no whole number of 10-row cells.
    const TempDir dir;
    const std::string file = dir.Write("sheet.png", sheet);
    const std::string plain = dir.Path() + "/plain.png";
    ASSERT_EQ(RunCommand({ZEMLO_CONVERT, file, "+set", "zemlofont", plain}).status, 0);
    EXPECT_THROW((void)ReadPngSheet(ReadRawBytes(plain), 8, 10, plain), FontError);
    EXPECT_EQ(ReadPngSheet(ReadRawBytes(plain), 8, 16, plain).glyphs.size(), 48U);
}

TEST(PngSheet, RefusesDamagedFiles) {
    std::vector<uint8_t> sheet = WritePngSheet(Terminus());
    const std::vector<std::vector<uint8_t>> cases = {
        {sheet.begin(), sheet.begin() + 8}, // the signature alone
        {sheet.begin(),
         sheet.begin() + static_cast<std::ptrdiff_t>(sheet.size() / 2)}, // cut in its pixel data
        [&] {
            auto b = sheet;
            b[20] ^= 0xFF;
            return b;
        }(), // width changed, CRC wrong
        {'G', 'I', 'F', '8', '9', 'a'},
    };
    for (const auto& bytes : cases) {
        EXPECT_THROW((void)ReadPngSheet(bytes, 8, 16, "damaged.png"), FontError);
    }
}

// A few hundred bytes claiming a 2 GB chunk: libpng would allocate the claim before reading,
// so the file is refused before libpng sees it.
TEST(PngSheet, RefusesAChunkLongerThanTheFile) {
    std::vector<uint8_t> sheet = WritePngSheet(Terminus());
    const std::string text = "tEXt";
    const auto found = std::search(sheet.begin(), sheet.end(), text.begin(), text.end());
    ASSERT_NE(found, sheet.end());
    const auto length = found - 4;
    length[0] = 0x7E; // 2,113,929,216 and a little
    try {
        (void)ReadPngSheet(sheet, 8, 16, "claim.png");
        ADD_FAILURE() << "read without complaint";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find("tEXt chunk claims"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace zemlo
