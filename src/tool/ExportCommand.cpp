/*
 * Registers a subcommand whose callback turns a stretch of an image into one font file. The code
 * range and the format are checked first, and a bad one throws CLI::ValidationError before the
 * image is opened. The table is then read twice, as bitmaps and as stored bytes, gathered in one
 * ExportedFont, encoded in memory and passed on to be written as a whole. A runtime error in that
 * second half becomes a message on stderr and a failed exit status, which reaches the caller
 * through the `status` reference.
 */
#include "tool/ExportCommand.h"

#include "fonts/BdfWriter.h"
#include "fonts/CArrayWriter.h"
#include "fonts/ExportedFont.h"
#include "fonts/FontError.h"
#include "fonts/PngSheet.h"
#include "fonts/PsfWriter.h"
#include "model/Address.h"
#include "model/GlyphTable.h"
#include "model/ImageError.h"
#include "model/ImageFile.h"
#include "tool/CodeRanges.h"
#include "tool/ExitStatus.h"
#include "tool/FontCode.h"
#include "tool/LayoutOptions.h"
#include "tool/OutputFile.h"

// Std
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

namespace {

// The upper bound for --count, small enough that the count fits uint32_t when the last code is
// worked out.
constexpr int64_t kMaxGlyphs = 65536;

enum class Format { Psf, Bdf, Png, C, H };

struct ExportOptions {
    std::string image;
    LayoutOptions layout;
    int64_t count = 0;
    std::string first = "0";
    std::string out;
    std::string format;
};

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An explicit --format wins over the extension, so "-o font.bin --format psf" writes PSF. Letter
// case is ignored in both.
Format ToFormat(const ExportOptions& options) {
    std::string name = options.format;
    if (name.empty()) {
        name = std::filesystem::path(options.out).extension().string();
        if (!name.empty()) {
            // extension() keeps its dot: "font.PSF" gives ".PSF", then "PSF" here and "psf" below.
            name.erase(0, 1);
        }
    }
    name = Lower(name);
    if (name == "psf") {
        return Format::Psf;
    }
    if (name == "bdf") {
        return Format::Bdf;
    }
    if (name == "png") {
        return Format::Png;
    }
    if (name == "c") {
        return Format::C;
    }
    if (name == "h") {
        return Format::H;
    }
    // The error names the option the bad format came from: -o when it was taken from the output's
    // name.
    throw CLI::ValidationError(options.format.empty() ? "-o" : "--format",
                               (name.empty() ? std::string("no format given")
                                             : "'" + name + "' is not a format this tool writes") +
                                   "; end the output's name in .psf, .bdf, .png, .c or .h, or "
                                   "give --format psf|bdf|png|c|h");
}

const char* FormatName(Format format) {
    switch (format) {
    case Format::Psf:
        return "PSF 2";
    case Format::Bdf:
        return "BDF 2.1";
    case Format::Png:
        return "a PNG sheet";
    case Format::C:
        return "a C array";
    case Format::H:
        return "a C header";
    }
    return "";
}

// A C identifier (and BDF family) from the output's name: "my-font.c" gives "my_font".
std::string FontName(const std::string& out) {
    std::string name = std::filesystem::path(out).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    // C's keywords and the names it reserves ("_F", "__x") cannot name the array.
    static const std::set<std::string> kKeywords = {
        "auto",  "bool",     "break",  "case",     "char",   "const",    "continue", "default",
        "do",    "double",   "else",   "enum",     "extern", "false",    "float",    "for",
        "goto",  "if",       "inline", "int",      "long",   "register", "restrict", "return",
        "short", "signed",   "sizeof", "static",   "struct", "switch",   "true",     "typedef",
        "union", "unsigned", "void",   "volatile", "while"};
    // "8x16.c" gives "font_8x16" and "int.h" gives "font_int". This runs after the replacement
    // above, so "-a.c", by now "_a", is caught as well and gives "font__a".
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '_' ||
        kKeywords.contains(name)) {
        name.insert(0, "font_");
    }
    return name;
}

// The text formats are copied into bytes so that every format leaves here as the same type, ready
// for one write call.
std::vector<uint8_t> Encode(const ExportedFont& font, Format format) {
    const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    switch (format) {
    case Format::Psf:
        return WritePsf(font);
    case Format::Bdf:
        return text(WriteBdf(font));
    case Format::Png:
        return WritePngSheet(font);
    case Format::C:
        return text(WriteCArray(font, CArrayKind::Source));
    case Format::H:
        return text(WriteCArray(font, CArrayKind::Header));
    }
    return {};
}

// The checks that throw CLI::ValidationError stay outside the try block. That type derives from
// std::runtime_error, so inside it the last handler would catch a usage mistake and report it as
// failed work instead of letting CLI11 handle it.
int RunExport(const ExportOptions& options) {
    const GlyphLayout layout = ToLayout(options.layout);
    const int64_t offset = ToOffset(options.layout.at);
    const uint32_t first = ParseCode(options.first, "--first");
    // Widened to 64 bits before adding, so the sum cannot wrap. A first code of U+10FFFF passes
    // with a count of 1 and is refused with 2.
    if (int64_t{first} + options.count - 1 > kMaxCode) {
        throw CLI::ValidationError("--first", "the codes would run past U+10FFFF");
    }
    const Format format = ToFormat(options);
    // Must come before any writing, which would otherwise replace the image being exported.
    if (SameFile(options.out, options.image)) {
        std::cerr << "zemlofont-tool export: " << options.out
                  << " is the image itself; choose another output file. Nothing was written.\n";
        return kExitFailed;
    }
    try {
        const ImageReader image(options.image);
        const GlyphTable table{offset, layout, options.count};
        ReadGlyphs read = ReadGlyphTable(image, table);
        ExportedFont font;
        font.layout = layout;
        font.first = first;
        // Only the glyphs are moved out; read.cut is still needed for the note at the end.
        font.glyphs = std::move(read.glyphs);
        // Given its full length first, because ReadAt gets the vector as the room to fill.
        font.bytes.resize(static_cast<std::size_t>(table.ByteLength()));
        image.ReadAt(offset, font.bytes);
        font.origin = options.image + " at 0x" + FormatAddress(static_cast<int32_t>(offset), 8);
        font.name = FontName(options.out);
        // Encode finishes before WriteOutputFile is entered, so an encoder that throws leaves the
        // output untouched.
        WriteOutputFile(options.out, Encode(font, format));
        // The range check above keeps this within kMaxCode: 65 with a count of 26 gives 90.
        const uint32_t last = first + static_cast<uint32_t>(options.count) - 1;
        std::cout << "Exported " << Counted(options.count, "glyph") << " of " << layout.Width()
                  << " x " << layout.Height() << " ("
                  << (last == first ? "code " + std::to_string(first)
                                    : "codes " + std::to_string(first) + "-" + std::to_string(last))
                  << ") from " << font.origin << " to " << options.out << " as "
                  << FormatName(format) << ".\n";
        // Glyphs cut off by the image's end do not fail the export; the exit status stays kExitOk.
        if (read.cut > 0) {
            std::cout << "Note: " << read.cut << " of the glyphs ran past the end of "
                      << options.image << " (" << image.Size()
                      << " bytes); their bytes there read as 0.\n";
        }
        return kExitOk;
    } catch (const ImageError& error) {
        std::cerr << "zemlofont-tool export: " << error.what() << "\n";
    } catch (const FontError& error) {
        std::cerr << "zemlofont-tool export: " << error.what() << "\n";
    } catch (const std::runtime_error& error) {
        std::cerr << "zemlofont-tool export: " << error.what() << "\n";
    }
    return kExitFailed;
}

} // namespace

void AddExportCommand(CLI::App& app, int& status) {
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned, so they live on the heap and the callback shares their ownership.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "Writes N glyphs of the image to a font file: PSF, BDF, a PNG sheet or C");
    command->footer(
        "Formats, by OUT's extension or --format: .psf PSF 2 with a Unicode table (glyph i is "
        "code CODE + i); .bdf BDF 2.1, every glyph the whole cell; .png a sheet of 16 glyphs a "
        "row, cells of exactly the glyph size, black on white, 1 bit; .c/.h a C array of the "
        "bytes exactly as they lie in the image, each glyph drawn in a comment.\n"
        "Bytes past the image's end read as 0, as in the editor.");
    command->add_option("IMAGE", options->image, "the firmware image to read")
        ->required()
        ->type_name("");
    AddLayoutOptions(*command, options->layout);
    // RunExport relies on the lower bound: with a count of 0 and a first code of 0, the last code
    // would wrap.
    command->add_option("--count", options->count, "how many glyphs to export")
        ->required()
        ->check(CLI::Range(int64_t{1}, kMaxGlyphs));
    command->add_option("--first", options->first,
                        "the character code of the first glyph (65, 0x41 or U+0041; default 0): "
                        "the encoding in BDF, the Unicode table in PSF");
    command->add_option("-o,--output", options->out, "the font file to write")
        ->required()
        ->type_name("OUT");
    command->add_option("--format", options->format,
                        "psf, bdf, png, c or h (default: from the output's extension)");
    // `status` is captured by reference, so the caller's variable must outlive the parse.
    command->callback([options, &status] { status = RunExport(*options); });
}

} // namespace zemlo::tool
