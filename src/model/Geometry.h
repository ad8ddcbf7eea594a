#pragma once

#include "model/EditorState.h"
#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <ostream>

namespace zemlo {

// Memory view grid: 16 strip columns by 6 strip rows, each strip one byte column wide.
inline constexpr int32_t kStripColumns = 16;
inline constexpr int32_t kStripRows = 6;
inline constexpr int32_t kStripsPerPage = kStripColumns * kStripRows;
// Zoomed editor: a glyph pixel is an 8 x 8 cell; a byte column is 64 editor pixels wide.
inline constexpr int32_t kCellSize = 8;
inline constexpr int32_t kByteColumnPixels = 8 * kCellSize;
// The subtitle glyph: 16 x 18 pixels, two bytes a row.
inline constexpr int32_t kSubWidth = GlyphLayout::Sub().Width();
inline constexpr int32_t kSubRows = GlyphLayout::Sub().Rows();
inline constexpr int32_t kSubBytes = GlyphLayout::Sub().ByteCount();

// A byte offset and the index of a bit in it (0 is mask 0x80, 7 is mask 0x01).
struct BitAddress {
    int32_t offset = 0;
    int32_t bit = 0;
    friend bool operator==(const BitAddress&, const BitAddress&) = default;
};
std::ostream& operator<<(std::ostream& out, const BitAddress& address);

struct Strip {
    int32_t column = 0;
    int32_t row = 0;
    friend bool operator==(const Strip&, const Strip&) = default;
};
std::ostream& operator<<(std::ostream& out, const Strip& strip);

// The layout the state names: "ORD" with W byte columns by H rows, anything else the subtitle
// glyph.
[[nodiscard]] GlyphLayout LayoutOf(const EditorState& state);

// The glyph's size in glyph pixels, in the current layout.
struct GlyphSize {
    int32_t width = 0;
    int32_t height = 0;
};
[[nodiscard]] GlyphSize GlyphPixelSize(const EditorState& state);

// Glyph pixel (x, y) of the glyph at SymbolAddress to its byte and bit. Outside the glyph the
// formula simply goes on; callers stay inside GlyphPixelSize.
[[nodiscard]] BitAddress GlyphPixelToBit(const EditorState& state, int32_t x, int32_t y);

// First byte of strip (c, r) of the page at `page`: page + (6c + r) * H.
[[nodiscard]] int32_t StripFirstByte(int32_t page, int32_t height, Strip strip);

// A pointer over the memory view to the strip under it: (x / 8, y / H), neither clamped.
[[nodiscard]] Strip MemoryViewPointerToStrip(int32_t height, int32_t x, int32_t y);

// The selected strip's first byte, which becomes the current glyph.
[[nodiscard]] int32_t SelectedStripToGlyph(const EditorState& state);

// A pointer over the zoomed editor to byte and bit. Row and byte column are reduced to 8 bits
// (y = -8 gives row 255); the bit is not reduced, so a pointer left of the editor may give a
// bit outside 0..7, which edits nothing.
[[nodiscard]] BitAddress EditorPointerToBit(const EditorState& state, int32_t x, int32_t y);

// Navigation steps in bytes.
[[nodiscard]] int32_t PageStep(const EditorState& state);   // 96 * H: moves the page
[[nodiscard]] int32_t GlyphStep(const EditorState& state);  // H * W: moves the glyph
[[nodiscard]] int32_t ColumnStep(const EditorState& state); // H: moves the glyph
inline constexpr int32_t kByteStep = 1;                     // moves page and glyph together

} // namespace zemlo
