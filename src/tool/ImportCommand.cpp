/*
 * Replaces the bytes of N glyphs in an existing image with glyphs from a font file, or with raw
 * bytes. The callback set at the end runs RunImport, which builds a NewBytes through RawInput or
 * FontInput before it opens the image, then hands it to WriteInto. WriteInto compares it with what
 * the image holds and ends in one of three ways: no change, a dry-run listing, or a write that
 * follows the backup. File and font errors become a message and kExitFailed, while
 * CLI::ValidationError passes through to the caller of the parser.
 */
#include "tool/ImportCommand.h"

#include "fonts/Fitting.h"
#include "fonts/FontError.h"
#include "fonts/FontLoader.h"
#include "fonts/RawBytes.h"
#include "model/Address.h"
#include "model/GlyphTable.h"
#include "model/ImageError.h"
#include "model/ImageFile.h"
#include "tool/Backup.h"
#include "tool/CodeRanges.h"
#include "tool/ExitStatus.h"
#include "tool/FontCode.h"
#include "tool/LayoutOptions.h"

// Std
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

namespace {

// Filled by CLI11 while it parses, so the values hold only once the callback runs. The three
// Option pointers belong to the CLI::App; their count() tells an option that was given from one
// left at its default.
struct ImportOptions {
    std::string image;
    LayoutOptions layout;
    std::string from;
    std::string first;
    int64_t count = 0;
    int32_t size = 0;
    bool raw = false;
    bool dryRun = false;
    bool noBackup = false;
    CLI::Option* firstOption = nullptr;
    CLI::Option* countOption = nullptr;
    CLI::Option* sizeOption = nullptr;
};

// What the import would put at the offset.
struct NewBytes {
    std::vector<uint8_t> bytes;
    std::optional<GlyphLayout> layout; // none for --raw without a layout
    // The code of the glyph at the offset itself; glyph n there has code first + n. Raw input
    // leaves it 0, so its glyphs are numbered from code 0.
    uint32_t first = 0;
    bool unicode = false; // codes are Unicode code points
    bool indexed = false; // codes are the font's own glyph numbers
    std::string what;     // "95 glyphs (U+0020-U+007E) of PSF 1, 8 x 16, ..."
};

// Zero stands for a size that was not given. A width alone counts as a layout, so ToLayout then
// complains about the missing height instead of the width being ignored.
bool LayoutGiven(const LayoutOptions& layout) {
    return layout.subtitle || layout.width != 0 || layout.height != 0;
}

// Takes the file as it is, without decoding or fitting. The layout serves only to turn --count
// into bytes and to report by glyph.
NewBytes RawInput(const ImportOptions& options) {
    if (options.firstOption->count() > 0 || options.sizeOption->count() > 0) {
        throw CLI::ValidationError("--raw", "--first and --size mean nothing for raw bytes");
    }
    NewBytes input;
    if (LayoutGiven(options.layout)) {
        input.layout = ToLayout(options.layout);
    } else if (options.countOption->count() > 0) {
        throw CLI::ValidationError("--count", "--count with --raw counts glyphs: give the layout "
                                              "(--width and --height, or --subtitle) too");
    }
    input.bytes = ReadRawBytes(options.from);
    if (options.countOption->count() > 0) {
        // The layout is present here, because --count without one was refused above. With 16 bytes
        // a glyph, --count 95 wants 95 * 16 = 1520 bytes: a file of 1519 is refused, and one of
        // 2000 is cut to 1520.
        const auto wanted = static_cast<std::size_t>(options.count * input.layout->ByteCount());
        if (input.bytes.size() < wanted) {
            throw FontError(options.from + " holds " + std::to_string(input.bytes.size()) +
                            " bytes, fewer than the " + std::to_string(wanted) + " of " +
                            std::to_string(options.count) + " glyphs");
        }
        input.bytes.resize(wanted);
    }
    // Past this point there is at least one byte, so WriteInto never works on an empty range.
    if (input.bytes.empty()) {
        throw FontError(options.from + " is empty: there are no bytes to import");
    }
    input.what = std::to_string(input.bytes.size()) + " raw bytes";
    return input;
}

// Loads the glyphs, fits them to the cell of the layout and encodes them in the byte order of that
// layout. The layout is required here, unlike in RawInput, so ToLayout throws when no height or
// --subtitle was given.
NewBytes FontInput(const ImportOptions& options) {
    FontRequest request;
    request.layout = ToLayout(options.layout);
    // Each of the three fields is set only when its option was given; otherwise the request keeps
    // its own default and LoadFont decides.
    if (options.firstOption->count() > 0) {
        request.first = ParseCode(options.first, "--first");
    }
    if (options.countOption->count() > 0) {
        request.count = options.count;
    }
    if (options.sizeOption->count() > 0) {
        request.sizePixels = options.size;
    }
    const LoadedFont font = LoadFont(options.from, request);
    const FittedGlyphs fitted = FitGlyphs(font, request.layout);
    NewBytes input;
    input.layout = request.layout;
    input.first = font.first;
    input.unicode = font.codes == CodeKind::Unicode;
    input.indexed = font.codes == CodeKind::Index;
    input.bytes = EncodeGlyphs(request.layout, fitted.glyphs);
    // The loaded glyphs have consecutive codes from font.first on, so first 32 with 95 glyphs
    // gives 32 to 126, shown as U+0020-U+007E when the codes are Unicode. The list is needed only
    // for the message.
    std::vector<uint32_t> codes(font.glyphs.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = font.first + static_cast<uint32_t>(i);
    }
    input.what = Counted(static_cast<int64_t>(font.glyphs.size()), "glyph") + " (" +
                 (input.indexed ? "the font's glyphs " : "codes ") +
                 CodeRanges(codes, input.unicode) + ") of " + font.description;
    // Lost pixels are reported but don't stop the import; a dry run shows this notice too, since
    // it is printed before the image is opened.
    if (!fitted.clipped.empty()) {
        std::cout << "Clipped to the " << request.layout.Width() << " x " << request.layout.Height()
                  << " cell (" << fitted.clipped.size()
                  << " glyphs lose pixels): " << CodeRanges(fitted.clipped, input.unicode, 20)
                  << "\n";
    }
    return input;
}

// The step through uint32_t keeps the bit pattern of offsets from 2 GiB up: 0x80000000 becomes the
// lowest int32_t, which is the form FormatAddress takes.
std::string Hex(int64_t offset) {
    return "0x" + FormatAddress(static_cast<int32_t>(static_cast<uint32_t>(offset)), 8);
}

// What --dry-run shows: each glyph that would change and how many of its bytes, or for raw
// bytes without a layout, each run of changed bytes.
void PrintChanges(const NewBytes& input, int64_t offset, const std::vector<int64_t>& changed) {
    // The offsets in `changed` count from the start of the input, not of the image, and both loops
    // below need them in ascending order.
    if (!input.layout) {
        for (std::size_t i = 0; i < changed.size();) {
            std::size_t end = i;
            // Here `end` is the last index of the run, so its length is end - i + 1. Offsets 3, 4,
            // 5, 9 give a run of 3 bytes and then a run of 1.
            while (end + 1 < changed.size() && changed[end + 1] == changed[end] + 1) {
                ++end;
            }
            std::cout << "  bytes " << Hex(offset + changed[i]) << "-" << Hex(offset + changed[end])
                      << ": " << end - i + 1 << "\n";
            i = end + 1;
        }
        return;
    }
    const int32_t glyphBytes = input.layout->ByteCount();
    for (std::size_t i = 0; i < changed.size();) {
        const int64_t glyph = changed[i] / glyphBytes;
        std::size_t end = i;
        // Here `end` stops one past the glyph's last changed byte, so the count is end - i. With
        // 16 bytes a glyph, offsets 16, 17, 40 give glyph 1 with 2 bytes and glyph 2 with 1.
        while (end < changed.size() && changed[end] / glyphBytes == glyph) {
            ++end;
        }
        const auto code = input.first + static_cast<uint32_t>(glyph);
        // CodeRanges takes a list of codes, so the single code is wrapped in an array.
        const uint32_t codes[] = {code};
        std::cout << "  glyph " << glyph << " (" << (input.indexed ? "the font's glyph " : "code ")
                  << CodeRanges(codes, input.unicode) << ") at " << Hex(offset + glyph * glyphBytes)
                  << ": " << end - i << " of its " << glyphBytes << " bytes\n";
        i = end;
    }
}

// Counts a glyph when its number differs from the one before, which is right only for ascending
// offsets. The start value -1 matches no glyph, so the first one is counted. The input must have a
// layout; WriteInto checks that before the call.
std::size_t ChangedGlyphCount(const NewBytes& input, const std::vector<int64_t>& changed) {
    std::size_t count = 0;
    int64_t last = -1;
    for (const int64_t at : changed) {
        const int64_t glyph = at / input.layout->ByteCount();
        if (glyph != last) {
            ++count;
            last = glyph;
        }
    }
    return count;
}

// A file name as an argument: one that starts with "-" would be read as an option.
std::string Argument(const std::string& name) {
    return ShellQuoted(name.starts_with('-') ? "./" + name : name);
}

// The backup holds the whole overwritten range, so importing it raw at the same offset needs
// neither a layout nor a count.
std::string RestoreCommand(const std::string& image, int64_t offset, const std::string& backup) {
    return "zemlofont-tool import " + Argument(image) + " --at " + Hex(offset) + " --raw --from " +
           Argument(backup);
}

// Does the comparison, the backup and the write through one RangeWriter, in that order. Each early
// return comes before writer.Write, so the image is untouched on those paths.
int WriteInto(RangeWriter& writer, const ImportOptions& options, const NewBytes& input,
              int64_t offset) {
    // The range is checked before the buffer is made and read, so an offset or length outside the
    // image is dealt with before any message or backup.
    writer.CheckInside(offset, static_cast<int64_t>(input.bytes.size()));
    std::vector<uint8_t> before(input.bytes.size());
    writer.ReadAt(offset, before);
    const std::vector<int64_t> changed = ChangedOffsets(before, input.bytes);
    const std::string where = options.image + " at " + Hex(offset);
    std::cout << "Importing " << input.what << " from " << options.from << " into " << where
              << ".\n";
    // Importing the same font twice ends here the second time, before a backup is made, so no
    // backup is written that merely repeats the new bytes.
    if (changed.empty()) {
        std::cout << "No change: " << where << " already holds these " << input.bytes.size()
                  << " bytes. Nothing was written.\n";
        return kExitOk;
    }
    const std::string glyphs =
        input.layout
            ? Counted(static_cast<int64_t>(ChangedGlyphCount(input, changed)), "glyph") + " and "
            : "";
    // Returns before the backup step, so a dry run leaves no file behind either.
    if (options.dryRun) {
        std::cout << "Dry run: the import would change " << glyphs << changed.size() << " of "
                  << input.bytes.size() << " bytes:\n";
        PrintChanges(input, offset, changed);
        std::cout << "Nothing was written.\n";
        return kExitOk;
    }
    // Stays empty with --no-backup, and that decides below whether a restore command is printed.
    std::string backup;
    if (!options.noBackup) {
        // The old bytes must be saved before the write, as `before` is otherwise their only copy.
        // When saving fails the import stops instead of going on without a backup.
        try {
            backup = WriteBackup(options.image, offset, before);
        } catch (const std::runtime_error& error) {
            std::cerr << "zemlofont-tool import: " << error.what()
                      << ". Nothing was written; give --no-backup to import without a backup.\n";
            return kExitFailed;
        }
        std::cout << "Saved the " << before.size() << " bytes it overwrites to " << backup << ".\n";
        if (BackupFolderIsVolatile(backup)) {
            std::cout << "Note: that folder lives in memory and is emptied at shutdown; copy the "
                         "backup somewhere lasting.\n";
        }
    }
    // The write can stop partway, so the result tells how many of the changed bytes landed and
    // whether they were flushed.
    const RangeWriteResult result = writer.Write(offset, input.bytes);
    if (!result.Complete()) {
        std::cerr << "zemlofont-tool import: Cannot write file " << options.image << ": "
                  << std::strerror(result.error) << "; " << result.landed << " of the "
                  << result.changed << " changed bytes landed"
                  << (result.flushed ? "" : " and they may not be on disk") << ".\n";
        // The restore command also suits a partial write: the backup covers the full range, and
        // bytes that never changed are simply found equal.
        if (!backup.empty()) {
            std::cerr << "To put the old bytes back: "
                      << RestoreCommand(options.image, offset, backup) << "\n";
        }
        return kExitFailed;
    }
    std::cout << "Changed " << glyphs << Counted(result.changed, "byte")
              << "; written and flushed.\n";
    if (!backup.empty()) {
        std::cout << "To put the old bytes back: " << RestoreCommand(options.image, offset, backup)
                  << "\n";
    }
    return kExitOk;
}

// Both ToOffset and the input builders can throw CLI::ValidationError. It is not caught here, so a
// wrong option is reported by whoever handles the parser's errors.
int RunImport(const ImportOptions& options) {
    const int64_t offset = ToOffset(options.layout.at);
    try {
        // The font first: a bad one is refused before the image is even opened.
        const NewBytes input = options.raw ? RawInput(options) : FontInput(options);
        // The same writer reads the old bytes and writes the new ones, so it has to live until
        // WriteInto returns.
        RangeWriter writer(options.image);
        return WriteInto(writer, options, input, offset);
    } catch (const ImageError& error) {
        std::cerr << "zemlofont-tool import: " << error.what() << "\n";
    } catch (const FontError& error) {
        // The claim holds because font input is built before the writer exists. The ImageError
        // message above makes no such claim, since that error can also come out of WriteInto.
        std::cerr << "zemlofont-tool import: " << error.what() << ". Nothing was written.\n";
    }
    return kExitFailed;
}

} // namespace

// CLI11 keeps references to the option fields and fills them after this function has returned. The
// shared pointer captured by the callback keeps them alive until then; `status` is captured by
// reference, so it must outlive the parsing.
void AddImportCommand(CLI::App& app, int& status) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand(
        "import", "Writes a font file (PSF, BDF, PCF, TrueType/OpenType, a PNG sheet, raw bytes) "
                  "into N glyphs of the image, keeping a backup of what it overwrites");
    command->footer(
        "FONT: PSF 1 or 2 (also gzipped), BDF, PCF (also gzipped), TrueType/OpenType (rendered in "
        "black and white), a PNG sheet as export writes it, or raw bytes (--raw).\n"
        "The image must exist and not be open in the editor, and the range must lie inside it. "
        "The bytes it overwrites are saved beside it first (IMAGE.ADDR.orig), with the command "
        "that puts them back; only the bytes that change are written.");
    command->add_option("IMAGE", options->image, "the firmware image to change")
        ->required()
        ->type_name("");
    AddLayoutOptions(*command, options->layout);
    command->add_option("--from", options->from, "the font file to read")
        ->required()
        ->type_name("FONT");
    // This pointer and the two below must be stored before the callback runs, since RawInput and
    // FontInput read them without a null check.
    options->firstOption = command->add_option(
        "--first", options->first,
        "the code of the font's glyph that goes into the first glyph (65, 0x41 or U+0041; "
        "default 0, or a sheet's own first code); glyph numbers for PSF fonts without a Unicode "
        "table and PNG sheets");
    // The range admits 1 to 1048576, so RawInput never sees a zero or negative count and its
    // product with the glyph size stays far inside 64 bits.
    options->countOption =
        command
            ->add_option("--count", options->count,
                         "how many glyphs (default: as many as the font has in a row from the "
                         "first); with --raw, glyphs of the layout")
            ->check(CLI::Range(int64_t{1}, int64_t{1} << 20));
    options->sizeOption =
        command
            ->add_option("--size", options->size,
                         "the pixel size to render an outline font at, or the bitmap strike to "
                         "take (default: the largest that fits the height)")
            ->check(CLI::Range(1, 1000));
    command->add_flag("--raw", options->raw,
                      "FONT is raw bytes, written as they are (a backup is put back so); the "
                      "layout is then optional");
    command->add_flag("--dry-run", options->dryRun,
                      "show which glyphs and bytes would change, and write nothing");
    command->add_flag("--no-backup", options->noBackup,
                      "import without saving the old bytes (when the image's folder is not "
                      "writable)");
    command->callback([options, &status] { status = RunImport(*options); });
}

} // namespace zemlo::tool
