#pragma once

#include "model/Wrap.h"

// Std
#include <cstdint>
#include <optional>
#include <ostream>

namespace zemlo {

// How a glyph's pixels sit in the file. Every piece of code that knows the byte order of a glyph
// asks this type; nothing else spells it out.
//  - Ord: 1 to 4 byte columns side by side, each byte column `rows` bytes stored top to bottom,
//    byte column after byte column (column-major).
//  - Sub: the subtitle glyph, 16 x 18 pixels stored row by row, two bytes a row.
// In both, the most significant bit of a byte is the leftmost pixel and a set bit is black.
enum class LayoutKind { Ord, Sub };

// A byte of a glyph and the mask of one of its bits. `offset` counts from the glyph's first byte.
struct GlyphBit {
    int32_t offset = 0;
    uint8_t mask = 0;
    friend bool operator==(const GlyphBit&, const GlyphBit&) = default;
};

// A glyph pixel: x rightwards from the left edge, y downwards from the top row.
struct GlyphPixel {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const GlyphPixel&, const GlyphPixel&) = default;
};

// A byte's place in the glyph: its byte column (8 pixels wide) and its pixel row.
struct ByteCell {
    int32_t column = 0;
    int32_t row = 0;
    friend bool operator==(const ByteCell&, const ByteCell&) = default;
};

class GlyphLayout {
public:
    static constexpr int32_t kMinOrdColumns = 1;
    static constexpr int32_t kMaxOrdColumns = 4;
    static constexpr int32_t kMinOrdRows = 6;
    static constexpr int32_t kMaxOrdRows = 42;
    static constexpr int32_t kSubColumns = 2;
    static constexpr int32_t kSubRows = 18;

    // Any size is accepted (the editor's height is not bounded in every state); tools check
    // IsEditorSize() before they rely on the 8-32 x 6-42 range.
    [[nodiscard]] static constexpr GlyphLayout Ord(int32_t byteColumns, int32_t rows) {
        return GlyphLayout(LayoutKind::Ord, byteColumns, rows);
    }
    [[nodiscard]] static constexpr GlyphLayout Sub() {
        return GlyphLayout(LayoutKind::Sub, kSubColumns, kSubRows);
    }
    // An Ord layout from a width in pixels: none unless it is a whole number of bytes.
    [[nodiscard]] static std::optional<GlyphLayout> OrdFromPixels(int32_t widthPixels,
                                                                  int32_t rows);

    [[nodiscard]] constexpr LayoutKind Kind() const { return kind_; }
    [[nodiscard]] constexpr bool IsSub() const { return kind_ == LayoutKind::Sub; }
    [[nodiscard]] constexpr int32_t ByteColumns() const { return byteColumns_; }
    [[nodiscard]] constexpr int32_t Rows() const { return rows_; }
    [[nodiscard]] constexpr int32_t Width() const { return 8 * byteColumns_; } // pixels
    [[nodiscard]] constexpr int32_t Height() const { return rows_; }           // pixels
    [[nodiscard]] constexpr int32_t ByteCount() const { return byteColumns_ * rows_; }
    // Inside the ranges the editor offers: Ord 1-4 byte columns by 6-42 rows, or Sub.
    [[nodiscard]] bool IsEditorSize() const;

    // The index of the byte at byte column `column`, pixel row `row`, counted from the glyph's
    // first byte. Outside the glyph the formula simply goes on, in wrapping 32-bit arithmetic
    // (the editor's pointer mapping relies on that).
    // Inline: the scanner asks it for every byte it reads.
    [[nodiscard]] constexpr int32_t ByteIndex(int32_t column, int32_t row) const {
        if (IsSub()) {
            return WrapAdd(WrapMul(kSubColumns, row), column);
        }
        return WrapAdd(WrapMul(column, rows_), row);
    }
    // The inverse for 0 <= index < ByteCount().
    [[nodiscard]] ByteCell CellOfByte(int32_t index) const;

    // Pixel (x, y), 0 <= x < Width(), 0 <= y < Height(), to its byte and mask.
    [[nodiscard]] GlyphBit BitOf(GlyphPixel pixel) const;
    // The inverse: byte `offset` (0 <= offset < ByteCount()) and `bit` (0 = mask 0x80) to the
    // pixel it shows.
    [[nodiscard]] GlyphPixel PixelOf(int32_t offset, int32_t bit) const;

    friend bool operator==(const GlyphLayout&, const GlyphLayout&) = default;

private:
    constexpr GlyphLayout(LayoutKind kind, int32_t byteColumns, int32_t rows)
        : kind_(kind), byteColumns_(byteColumns), rows_(rows) {}

    LayoutKind kind_;
    int32_t byteColumns_;
    int32_t rows_;
};

std::ostream& operator<<(std::ostream& out, const GlyphLayout& layout);

// The mask of bit index `bit` (0 is the leftmost pixel, mask 0x80).
[[nodiscard]] constexpr uint8_t BitMask(int32_t bit) {
    return static_cast<uint8_t>(0x80u >> bit);
}

} // namespace zemlo
