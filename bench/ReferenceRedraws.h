#pragma once

#include "model/FileCalls.h"
#include "model/FontImageFile.h"
#include "model/Geometry.h"
#include "model/GlyphLayout.h"
#include "views/Raster.h"

// Std
#include <algorithm>
#include <array>
#include <cstdint>

namespace zemlo::bench {

// The bytes of a redraw fetched with exactly one pread of exactly the run: the least any
// redraw that reads the file again can do. Offsets here are never negative.
class OneReadBytes {
public:
    OneReadBytes(const FileCalls& calls, int fd, int32_t offset, int32_t count)
        : got_(std::max<ssize_t>(
              calls.pread(fd, buffer_.data(), static_cast<std::size_t>(count), offset), 0)) {}

    // Past what the read got, the file has ended: those bytes count as 0.
    [[nodiscard]] uint8_t Next() {
        const ssize_t i = next_++;
        return i < got_ ? buffer_[static_cast<std::size_t>(i)] : 0;
    }

private:
    std::array<uint8_t, FontImageFile::kMaxRun> buffer_;
    ssize_t got_;
    ssize_t next_ = 0;
};

// One pread per byte, as an unbuffered byte stream reads the file.
class BytePerCallBytes {
public:
    BytePerCallBytes(const FileCalls& calls, int fd, int32_t offset)
        : calls_(calls), fd_(fd), offset_(offset) {}

    [[nodiscard]] uint8_t Next() {
        uint8_t value = 0;
        return calls_.pread(fd_, &value, 1, offset_++) == 1 ? value : 0;
    }

private:
    const FileCalls& calls_;
    int fd_;
    off_t offset_;
};

// The paintings below make exactly the raster calls the views make, with the bytes handed in
// directly: the difference to the views is their byte access and control plumbing only.

inline void ReferencePaintByte(Raster& raster, uint8_t value, int32_t x, int32_t y) {
    for (int32_t k = 0; k < 8; ++k) {
        if ((value & (0x80u >> k)) != 0) {
            raster.SetPixel(x + k, y, kBlack);
        }
    }
}

// The memory view page: 96 strips of `height` bytes, column after column, under the grid.
template <typename Bytes> void PaintPage(Raster& raster, int32_t height, Bytes& bytes) {
    constexpr int32_t kWidth = 8 * kStripColumns;
    raster.SetBrush(kWhite);
    raster.SetPen(kWhite);
    raster.Rectangle(0, 0, kWidth, kStripRows * height);
    for (int32_t c = 0; c < kStripColumns; ++c) {
        for (int32_t r = 0; r < kStripRows; ++r) {
            for (int32_t line = 0; line < height; ++line) {
                ReferencePaintByte(raster, bytes.Next(), 8 * c, r * height + line);
            }
        }
    }
    raster.SetPen(kSilver);
    for (int32_t i = 1; i < kStripColumns; ++i) {
        raster.MoveTo(8 * i, 0);
        raster.LineTo(8 * i, kStripRows * height);
    }
    for (int32_t i = 1; i < kStripRows; ++i) {
        raster.MoveTo(0, i * height);
        raster.LineTo(kWidth, i * height);
    }
}

// Calls `paint(byteColumn, row, value)` for every byte of the glyph in file order.
template <typename Bytes, typename Paint>
void ForEachGlyphByte(const GlyphLayout& layout, Bytes& bytes, Paint paint) {
    for (int32_t i = 0; i < layout.ByteCount(); ++i) {
        const ByteCell cell = layout.CellOfByte(i);
        paint(cell.column, cell.row, bytes.Next());
    }
}

// The 1:1 preview.
template <typename Bytes>
void PaintPreview(Raster& raster, const GlyphLayout& shape, Bytes& bytes) {
    raster.SetPen(kWhite);
    raster.SetBrush(kWhite);
    raster.Rectangle(0, 0, 8 * shape.ByteColumns(), shape.Rows());
    ForEachGlyphByte(shape, bytes, [&raster](int32_t c, int32_t r, uint8_t value) {
        ReferencePaintByte(raster, value, 8 * c, r);
    });
}

// The zoomed editor: an 8 x 8 cell per set bit, then the silver grid.
template <typename Bytes> void PaintEditor(Raster& raster, const GlyphLayout& shape, Bytes& bytes) {
    const int32_t width = kByteColumnPixels * shape.ByteColumns();
    const int32_t height = kCellSize * shape.Rows();
    raster.SetPen(kWhite);
    raster.SetBrush(kWhite);
    raster.Rectangle(0, 0, width, height);
    raster.SetPen(kBlack);
    raster.SetBrush(kBlack);
    ForEachGlyphByte(shape, bytes, [&raster](int32_t c, int32_t r, uint8_t value) {
        for (int32_t k = 0; k < 8; ++k) {
            if ((value & (0x80u >> k)) != 0) {
                const int32_t x = kByteColumnPixels * c + kCellSize * k;
                raster.Rectangle(x, kCellSize * r, x + kCellSize, kCellSize * r + kCellSize);
            }
        }
    });
    raster.SetPen(kSilver);
    for (int32_t i = 1; i < shape.Rows(); ++i) {
        raster.MoveTo(0, kCellSize * i);
        raster.LineTo(width, kCellSize * i);
    }
    for (int32_t i = 1; i < 8 * shape.ByteColumns(); ++i) {
        raster.MoveTo(kCellSize * i, 0);
        raster.LineTo(kCellSize * i, height);
    }
}

} // namespace zemlo::bench
