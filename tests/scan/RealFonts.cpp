/*
 * Builds byte buffers with realistic content for the scan tests, from installed fonts, files on
 * disk, zlib and an external picture converter. ReadConsoleFont unpacks a font file into bitmaps,
 * and TableBytes encodes a run of those bitmaps again under a layout the test picks. The other
 * functions return bytes that do not come from a ConsoleFont. Input that cannot be had ends in an
 * exception, so a test does not go on with an empty or short buffer.
 */
#include "scan/RealFonts.h"

#include "model/GlyphTable.h"

// Std
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

// zlib
#include <zlib.h>

namespace zemlo::test {

namespace {

// gzread passes a file without a gzip header through unchanged, so packed and plain fonts are both
// read. It returns 0 at the end of the data and a negative value on error; both end the loop.
std::vector<uint8_t> Gunzip(const std::string& name) {
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(name.c_str(), "rb"), gzclose);
    if (!file) {
        throw std::runtime_error("cannot open " + name);
    }
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    int got = 0;
    while ((got = gzread(file.get(), buffer, sizeof buffer)) > 0) {
        data.insert(data.end(), buffer, buffer + got);
    }
    return data;
}

// Puts the lowest byte first: 72 b5 4a 86 gives 0x864ab572. The casts come before the shifts so
// that a top byte of 0x80 or more does not land in the sign bit of an int. at() throws
// std::out_of_range past the end.
uint32_t Little32(const std::vector<uint8_t>& data, std::size_t at) {
    return static_cast<uint32_t>(data.at(at)) | static_cast<uint32_t>(data.at(at + 1)) << 8 |
           static_cast<uint32_t>(data.at(at + 2)) << 16 |
           static_cast<uint32_t>(data.at(at + 3)) << 24;
}

} // namespace

ConsoleFont ReadConsoleFont(const std::string& name) {
    const std::vector<uint8_t> data = Gunzip("/usr/share/consolefonts/" + name);
    ConsoleFont font;
    std::size_t start = 0;
    std::size_t count = 0;
    std::size_t charSize = 0;
    if (data.size() > 4 && data[0] == 0x36 && data[1] == 0x04) { // PSF 1: 8 pixels wide
        font.width = 8;
        font.height = data[3];
        // Bit 0 of the mode byte doubles the glyph count. A row of 8 pixels is one byte, so the
        // height is also the size of a glyph: with height 16, glyph 65 starts at 4 + 65 * 16 =
        // 1044.
        count = (data[2] & 1) != 0 ? 512 : 256;
        start = 4;
        charSize = data[3];
    } else if (data.size() > 32 && Little32(data, 0) == 0x864ab572) { // PSF 2
        // The header states its own length, so the glyphs are found even when it is longer than 32
        // bytes.
        start = Little32(data, 8);
        count = Little32(data, 16);
        charSize = Little32(data, 20);
        font.height = static_cast<int32_t>(Little32(data, 24));
        font.width = static_cast<int32_t>(Little32(data, 28));
    } else {
        throw std::runtime_error(name + " is not a PSF font");
    }
    // Rows are padded to whole bytes: a width of 12 takes (12 + 7) / 8 = 2 bytes.
    const auto stride = static_cast<std::size_t>((font.width + 7) / 8);
    for (std::size_t g = 0; g < count; ++g) {
        GlyphBitmap glyph(font.width, font.height);
        const std::size_t base = start + g * charSize;
        for (int32_t y = 0; y < font.height; ++y) {
            for (int32_t x = 0; x < font.width; ++x) {
                // A count or glyph size that points past the data throws here.
                const uint8_t byte = data.at(base + static_cast<std::size_t>(y) * stride +
                                             static_cast<std::size_t>(x / 8));
                glyph.Set(x, y, (byte & BitMask(x % 8)) != 0);
            }
        }
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

std::vector<uint8_t> TableBytes(const ConsoleFont& font, const GlyphLayout& layout,
                                std::size_t first, std::size_t count) {
    std::vector<GlyphBitmap> cells;
    for (std::size_t g = first; g < first + count; ++g) {
        // The cell has the layout's size, not the font's. A smaller layout leaves the right
        // columns and bottom rows unvisited; a larger one asks Get for pixels outside the font's
        // glyph.
        GlyphBitmap cell(layout.Width(), layout.Height());
        for (int32_t y = 0; y < layout.Height(); ++y) {
            for (int32_t x = 0; x < layout.Width(); ++x) {
                cell.Set(x, y, font.glyphs.at(g).Get(x, y));
            }
        }
        cells.push_back(std::move(cell));
    }
    return EncodeGlyphs(layout, cells);
}

std::vector<uint8_t> FileSlice(const std::string& name, std::size_t offset, std::size_t size) {
    std::ifstream in(name, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A failed open or seek leaves the stream in a failed state and the read then gets 0 bytes, so
    // this one check covers those as well as a file that ends too soon.
    if (static_cast<std::size_t>(in.gcount()) != size) {
        throw std::runtime_error("cannot read " + std::to_string(size) + " bytes of " + name);
    }
    return bytes;
}

std::vector<uint8_t> GzipBytes(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // windowBits 15 + 16: a gzip header and trailer, as gzip writes them.
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib does not start");
    }
    // deflateBound gives room for the worst case, which lets a single deflate call with Z_FINISH
    // complete the stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Runs before the result is checked, so the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib could not compress");
    }
    return out;
}

std::vector<uint8_t> DitheredPicture(const std::string& picture) {
    // As the evaluation set's pictures are made: flattened on white, dithered to 1 bit, a set
    // bit black, rows stored byte after byte.
    const std::string command = "convert '" + picture +
                                "' -background white -flatten -colorspace gray -monochrome "
                                "-negate -depth 1 gray:- 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        throw std::runtime_error("cannot start ImageMagick's convert");
    }
    std::vector<uint8_t> out;
    std::array<uint8_t, 4096> buffer{};
    for (std::size_t n = 0; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // popen succeeds once the shell starts, even when convert is not installed or rejects the
    // picture. Its messages are discarded, so empty output is what tells of the failure.
    if (out.empty()) {
        throw std::runtime_error("ImageMagick's convert gave no picture for " + picture);
    }
    return out;
}

} // namespace zemlo::test
