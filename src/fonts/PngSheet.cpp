/*
 * Converts between glyphs and a PNG picture of them, 16 cells to a row without gaps. WritePngSheet
 * paints the glyphs as bytes, packs them to one bit a pixel and has libpng write them with a text
 * note of cell size, first code and count. ReadPngSheet checks the chunks, the note and the
 * dimensions before it reads pixels and cuts them into glyphs. NoteText and ParseNote have to keep
 * the same wording, or exported sheets lose their first code and count when read back.
 */
#include "fonts/PngSheet.h"

#include "fonts/FontError.h"

// Std
#include <algorithm>
#include <charconv>
#include <csetjmp>
#include <cstring>
#include <string_view>

// libpng
#include <png.h>

namespace zemlo {

namespace {

// Its length is also the offset of the first chunk, where both chunk walks begin.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// sizeof counts the closing zero byte, 10 in all. FindNote relies on this, as a tEXt chunk
// separates its key from its text with a zero byte.
constexpr char kNoteKey[] = "zemlofont";
// Bounds a hostile header: 65536 glyphs at most, 4096 rows of cells.
constexpr int64_t kMaxSheetRows = 4096;

// What the export notes in the sheet: "cell 8x16 first 32 count 95".
struct SheetNote {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t first = 0;
    int64_t count = 0;
};

// ParseNote reads exactly this form, single spaces included, so the two have to change together.
std::string NoteText(const ExportedFont& font) {
    return "cell " + std::to_string(font.layout.Width()) + "x" +
           std::to_string(font.layout.Height()) + " first " + std::to_string(font.first) +
           " count " + std::to_string(font.glyphs.size());
}

// Reads a decimal number at the front of `text` and moves past it.
template <typename T> bool TakeNumber(std::string_view& text, T& value) {
    // from_chars skips no spaces and takes no plus sign, and a number too large for T is an error.
    // On failure text stays where it was.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool TakeWord(std::string_view& text, std::string_view word) {
    if (text.substr(0, word.size()) != word) {
        return false;
    }
    text.remove_prefix(word.size());
    return true;
}

// Eats the text piece by piece from the front: after "cell ", 8, "x" and 16, what remains of the
// example is " first 32 count 95". Text left over at the end rejects the note. The signed fields
// can parse as negative, hence the tests for above zero.
std::optional<SheetNote> ParseNote(std::string_view text) {
    SheetNote note;
    if (TakeWord(text, "cell ") && TakeNumber(text, note.width) && TakeWord(text, "x") &&
        TakeNumber(text, note.height) && TakeWord(text, " first ") &&
        TakeNumber(text, note.first) && TakeWord(text, " count ") && TakeNumber(text, note.count) &&
        text.empty() && note.width > 0 && note.height > 0 && note.count > 0) {
        return note;
    }
    return std::nullopt;
}

// PNG stores its numbers with the high byte first. The caller makes sure that four bytes are
// there.
uint32_t Be32(std::span<const uint8_t> b, std::size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 |
           uint32_t{b[at + 3]};
}

// Walks the chunks for our tEXt note; libpng's simplified reader, which reads the pixels, does
// not hand text out. Stops at the first chunk that does not fit the bytes.
std::optional<SheetNote> FindNote(std::span<const uint8_t> bytes) {
    std::size_t at = sizeof kSignature;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, so 12 bytes besides the
    // data. An IHDR chunk at 8 with 13 data bytes puts the next one at 33.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = Be32(bytes, at);
        // The loop condition keeps this subtraction from going below zero, and comparing this way
        // avoids adding a huge length to the offset.
        if (length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        const std::string_view data(reinterpret_cast<const char*>(bytes.data() + at + 8), length);
        if (type == "IEND") {
            return std::nullopt;
        }
        if (type == "tEXt" && data.size() > sizeof kNoteKey &&
            data.substr(0, sizeof kNoteKey) == std::string_view(kNoteKey, sizeof kNoteKey)) {
            // The first note with our key decides: if it does not parse, the sheet counts as
            // having none and later chunks are not searched.
            return ParseNote(data.substr(sizeof kNoteKey));
        }
        at += 12 + std::size_t{length};
    }
    return std::nullopt;
}

// Whether every chunk up to IEND lies inside the bytes. libpng allocates a chunk's claimed
// length before it reads the chunk, so a 400-byte file claiming a 2 GB text chunk would cost
// 2 GB of memory; checked here, such a file is refused at once.
std::optional<std::string> BadChunk(std::span<const uint8_t> bytes) {
    std::size_t at = sizeof kSignature;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = Be32(bytes, at);
        const std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        if (length > bytes.size() - at - 12) {
            return "its " + type + " chunk claims " + std::to_string(length) +
                   " bytes, more than the file holds";
        }
        // Bytes after IEND are not looked at. A result of none means the chunks are in order; a
        // string is the reason for the refusal.
        if (type == "IEND") {
            return std::nullopt;
        }
        at += 12 + std::size_t{length};
    }
    return "it ends before its last chunk (IEND)";
}

// The pixels of a sheet of `rows` cell rows, one byte per pixel, 0 black and 255 white.
std::vector<uint8_t> SheetPixels(const ExportedFont& font, int32_t sheetWidth,
                                 int32_t sheetHeight) {
    // Starting all white leaves the unused cells of the last row blank.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(sheetWidth) * sheetHeight, 255);
    const int32_t width = font.layout.Width();
    const int32_t height = font.layout.Height();
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        // Glyphs run left to right, then down. With 8 x 16 cells, glyph 33 is in column 1 of row
        // 2, so its corner is at x = 8, y = 32.
        const auto cellX = static_cast<int32_t>(i % kSheetColumns) * width;
        const auto cellY = static_cast<int32_t>(i / kSheetColumns) * height;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (font.glyphs[i].Get(x, y)) {
                    pixels[static_cast<std::size_t>(cellY + y) * sheetWidth + cellX + x] = 0;
                }
            }
        }
    }
    return pixels;
}

// Everything the libpng write needs, made before it starts: libpng reports an error by a
// longjmp back into EncodeOneBit, which must have no object there to destroy.
struct PngOutput {
    std::vector<uint8_t> bytes;
    bool failed = false;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    // libpng is C code, so an exception from the vector must not unwind through its frames.
    try {
        output->bytes.insert(output->bytes.end(), data, data + length);
    } catch (...) {
        output->failed = true;
        png_error(png, "out of memory");
    }
}

// Given instead of null, because libpng's default flush would treat the PngOutput pointer as a
// FILE.
void NoFlush(png_structp) {}

// Both pointers are set before setjmp and not changed until they are destroyed, so they still hold
// good values after a longjmp. A C++ object with a destructor declared in here could be skipped by
// that jump, which is why the caller owns the buffers.
bool EncodeOneBit(PngOutput& output, png_uint_32 width, png_uint_32 height, png_bytepp rows,
                  png_textp text) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The null test comes first, so the jump point is set only once both structs exist. Later
    // libpng errors land here with a nonzero value.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The text has to be set before png_write_info, which then writes it ahead of the pixels.
    png_set_text(png, info, text, 1);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !output.failed;
}

} // namespace

bool IsPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::vector<uint8_t> WritePngSheet(const ExportedFont& font) {
    const int32_t sheetWidth = kSheetColumns * font.layout.Width();
    // Rounds up to whole rows: 95 glyphs give (95 + 15) / 16 = 6.
    const auto cellRows =
        static_cast<int32_t>((font.glyphs.size() + kSheetColumns - 1) / kSheetColumns);
    // A PNG cannot be zero rows high, so an empty font still gets one blank row of cells.
    const int32_t sheetHeight = std::max(cellRows, 1) * font.layout.Height();
    const std::vector<uint8_t> pixels = SheetPixels(font, sheetWidth, sheetHeight);
    // One bit a pixel, the leftmost in the top bit; 1 is white in a 1-bit grey PNG.
    const auto rowBytes = static_cast<std::size_t>((sheetWidth + 7) / 8);
    // Starts all zero, which is black, so only white pixels need a bit set. The row pointers lead
    // into this buffer, so it must not be resized before the encoding is done.
    std::vector<uint8_t> packed(rowBytes * sheetHeight, 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(sheetHeight));
    for (int32_t y = 0; y < sheetHeight; ++y) {
        uint8_t* row = packed.data() + rowBytes * y;
        rows[static_cast<std::size_t>(y)] = row;
        for (int32_t x = 0; x < sheetWidth; ++x) {
            if (pixels[static_cast<std::size_t>(y) * sheetWidth + x] != 0) {
                row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
            }
        }
    }
    // png_text wants writable char pointers, so the key and the note live in local strings that
    // last through the encoding.
    std::string key = kNoteKey;
    std::string value = NoteText(font);
    png_text text{};
    // Without compression libpng writes a tEXt chunk, the only kind of text chunk FindNote looks
    // for.
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key.data();
    text.text = value.data();
    text.text_length = value.size();
    PngOutput output;
    if (!EncodeOneBit(output, static_cast<png_uint_32>(sheetWidth),
                      static_cast<png_uint_32>(sheetHeight), rows.data(), &text)) {
        throw FontError("Cannot make the PNG sheet of " + font.origin);
    }
    return std::move(output.bytes);
}

PngSheet ReadPngSheet(std::span<const uint8_t> bytes, int32_t cellWidth, int32_t cellHeight,
                      const std::string& name) {
    if (!IsPng(bytes)) {
        throw FontError(name + " is not a PNG file");
    }
    // This has to run before libpng sees the bytes, since it guards against the memory a false
    // chunk length would cost.
    if (const std::optional<std::string> bad = BadChunk(bytes)) {
        throw FontError("Cannot read the PNG sheet " + name + ": " + *bad);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        // The message lies inside image, so it is copied before the image is cleaned up.
        const std::string why = image.message;
        png_image_free(&image);
        throw FontError("Cannot read the PNG sheet " + name + ": " + why);
    }
    const std::optional<SheetNote> note = FindNote(bytes);
    const int64_t sheetWidth = image.width;
    const int64_t sheetHeight = image.height;
    // Checked before the dimensions, so a sheet with a note gets the message that names the layout
    // to give.
    if (note && (note->width != cellWidth || note->height != cellHeight)) {
        png_image_free(&image);
        throw FontError(name + " is a sheet of " + std::to_string(note->width) + " x " +
                        std::to_string(note->height) + " glyphs (its own note says so), not " +
                        std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                        "; give that layout");
    }
    // For 8 x 16 cells the sheet has to be 128 pixels wide and a multiple of 16 high. The row
    // limit holds before the pixel buffer is allocated, so the header alone cannot ask for an
    // unbounded one. The width is compared in 64 bits so that a large cell cannot overflow.
    if (sheetWidth != int64_t{kSheetColumns} * cellWidth || sheetHeight % cellHeight != 0 ||
        sheetHeight == 0 || sheetHeight / cellHeight > kMaxSheetRows) {
        png_image_free(&image);
        throw FontError(name + " is " + std::to_string(sheetWidth) + " x " +
                        std::to_string(sheetHeight) + " pixels; a sheet of " +
                        std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                        " glyphs is " + std::to_string(kSheetColumns * cellWidth) +
                        " pixels wide (16 cells a row, no gaps) and a whole number of " +
                        std::to_string(cellHeight) + "-pixel cells high");
    }
    // One grey byte per pixel whatever the file stores, which is what the buffer size and the
    // offsets below assume.
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(sheetWidth * sheetHeight));
    // Transparent pixels are blended onto white and so count as unset.
    const png_color white{255, 255, 255};
    // The stride of 0 means rows packed without padding. libpng releases its own state in this
    // call, so the success path needs no free.
    if (png_image_finish_read(&image, &white, pixels.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        throw FontError("Cannot read the PNG sheet " + name + ": " + why);
    }
    const int64_t cells = kSheetColumns * (sheetHeight / cellHeight);
    // The note can shorten the sheet but not stretch it: 95 glyphs on 6 rows drop the last of 96
    // cells, and a count beyond the cells is cut to them. Without a note, blank cells at the end
    // become glyphs too. Either way there is at least one.
    const int64_t count = note ? std::min(note->count, cells) : cells;
    PngSheet sheet;
    if (note) {
        sheet.first = note->first;
    }
    sheet.glyphs.reserve(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const int64_t cellX = (i % kSheetColumns) * cellWidth;
        const int64_t cellY = (i / kSheetColumns) * cellHeight;
        GlyphBitmap glyph(cellWidth, cellHeight);
        for (int32_t y = 0; y < cellHeight; ++y) {
            for (int32_t x = 0; x < cellWidth; ++x) {
                const auto at = static_cast<std::size_t>((cellY + y) * sheetWidth + cellX + x);
                // Dark means set, so a grey of 127 is ink and 128 is paper. Sheets that were
                // edited or smoothed in another program are reduced to two levels here.
                glyph.Set(x, y, pixels[at] < 128);
            }
        }
        sheet.glyphs.push_back(std::move(glyph));
    }
    return sheet;
}

} // namespace zemlo
