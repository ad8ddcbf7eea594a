#pragma once

#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace zemlo {

// A glyph as plain pixels, width x height, true = set (black). Knows nothing of byte order: it
// goes in and out of a file's bytes only through a GlyphLayout.
class GlyphBitmap {
public:
    GlyphBitmap() = default;
    // All pixels clear. Negative sizes count as 0.
    GlyphBitmap(int32_t width, int32_t height);

    [[nodiscard]] int32_t Width() const { return width_; }
    [[nodiscard]] int32_t Height() const { return height_; }
    // Outside the bitmap a pixel reads as clear and a write does nothing.
    [[nodiscard]] bool Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, bool value);
    [[nodiscard]] bool IsBlank() const;
    [[nodiscard]] int32_t SetCount() const;

    // The glyph stored in `bytes` (at least layout.ByteCount() of them) under `layout`.
    [[nodiscard]] static GlyphBitmap Decode(const GlyphLayout& layout,
                                            std::span<const uint8_t> bytes);
    // Stores the pixels into the layout's ByteCount() bytes of `bytes`: every byte of the glyph
    // is rewritten. Pixels outside the bitmap store as clear; pixels beyond the layout are
    // dropped.
    void Encode(const GlyphLayout& layout, std::span<uint8_t> bytes) const;

    // One line per row, '#' for a set pixel and '.' for a clear one, each line ended by '\n'.
    [[nodiscard]] std::string ToText() const;

    friend bool operator==(const GlyphBitmap&, const GlyphBitmap&) = default;

private:
    [[nodiscard]] bool Inside(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> pixels_; // row-major, 0 or 1
};

// Prints the size and the '#'/'.' picture, so a failed comparison shows both glyphs.
std::ostream& operator<<(std::ostream& out, const GlyphBitmap& glyph);

} // namespace zemlo
