#pragma once

#include "model/GlyphBitmap.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <string>
#include <vector>

namespace zemlo::test {

// A console font from /usr/share/consolefonts (Debian's console-setup-linux), read by a small
// PSF 1/2 reader of the tests' own: its glyphs as bitmaps of the font's width and height.
struct ConsoleFont {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<GlyphBitmap> glyphs;
};
[[nodiscard]] ConsoleFont ReadConsoleFont(const std::string& name);

// `count` glyphs from `first`, widened or cut to `layout`'s cell and stored under it.
[[nodiscard]] std::vector<uint8_t> TableBytes(const ConsoleFont& font, const GlyphLayout& layout,
                                              std::size_t first, std::size_t count);

// `size` bytes of a real file from `offset` on (a program, a shared library).
[[nodiscard]] std::vector<uint8_t> FileSlice(const std::string& name, std::size_t offset,
                                             std::size_t size);

// The bytes of `data` compressed as a gzip stream (zlib).
[[nodiscard]] std::vector<uint8_t> GzipBytes(const std::vector<uint8_t>& data);

// A picture (a file, or one of ImageMagick's own such as "logo:") dithered to 1 bit by
// ImageMagick's convert: the bytes of a 1-bit bitmap a firmware may hold beside a font.
[[nodiscard]] std::vector<uint8_t> DitheredPicture(const std::string& picture);

} // namespace zemlo::test
