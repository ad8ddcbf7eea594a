/*
 * Holds a glyph as one byte per pixel and converts it to and from packed file bytes. Decode and
 * Encode walk the bytes in file order and ask the layout which pixel each bit shows, so the same
 * loops serve both layouts. Get and Set check bounds, which lets Encode work with a layout of
 * another size than the bitmap.
 */
#include "model/GlyphBitmap.h"

// Std
#include <algorithm>
#include <cassert>

namespace zemlo {

// The clamped members size the buffer, so width_ and height_ must stay declared before pixels_.
GlyphBitmap::GlyphBitmap(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

bool GlyphBitmap::Get(int32_t x, int32_t y) const {
    return Inside(x, y) && pixels_[static_cast<std::size_t>(y) * width_ + x] != 0;
}

void GlyphBitmap::Set(int32_t x, int32_t y, bool value) {
    if (Inside(x, y)) {
        pixels_[static_cast<std::size_t>(y) * width_ + x] = value ? 1 : 0;
    }
}

bool GlyphBitmap::IsBlank() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [](uint8_t p) { return p == 0; });
}

int32_t GlyphBitmap::SetCount() const {
    // Counting the value 1 is enough because Set stores nothing but 0 and 1.
    return static_cast<int32_t>(std::count(pixels_.begin(), pixels_.end(), uint8_t{1}));
}

GlyphBitmap GlyphBitmap::Decode(const GlyphLayout& layout, std::span<const uint8_t> bytes) {
    // This check vanishes when NDEBUG is defined, so the caller must guarantee the length.
    assert(bytes.size() >= static_cast<std::size_t>(layout.ByteCount()));
    GlyphBitmap glyph(layout.Width(), layout.Height());
    for (int32_t i = 0; i < layout.ByteCount(); ++i) {
        const uint8_t value = bytes[static_cast<std::size_t>(i)];
        for (int32_t bit = 0; bit < 8; ++bit) {
            if ((value & BitMask(bit)) != 0) {
                // In an Ord layout of 16 rows, byte 17 with value 0x40 has bit 1 set: column 1,
                // row 1, so pixel (9, 1).
                const GlyphPixel pixel = layout.PixelOf(i, bit);
                glyph.Set(pixel.x, pixel.y, true);
            }
        }
    }
    return glyph;
}

void GlyphBitmap::Encode(const GlyphLayout& layout, std::span<uint8_t> bytes) const {
    assert(bytes.size() >= static_cast<std::size_t>(layout.ByteCount()));
    for (int32_t i = 0; i < layout.ByteCount(); ++i) {
        uint8_t value = 0;
        for (int32_t bit = 0; bit < 8; ++bit) {
            const GlyphPixel pixel = layout.PixelOf(i, bit);
            if (Get(pixel.x, pixel.y)) {
                value |= BitMask(bit);
            }
        }
        bytes[static_cast<std::size_t>(i)] = value;
    }
}

std::string GlyphBitmap::ToText() const {
    std::string text;
    text.reserve(static_cast<std::size_t>(width_ + 1) * height_);
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            text.push_back(Get(x, y) ? '#' : '.');
        }
        text.push_back('\n');
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const GlyphBitmap& glyph) {
    return out << glyph.Width() << "x" << glyph.Height() << "\n" << glyph.ToText();
}

} // namespace zemlo
