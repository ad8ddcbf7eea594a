/*
 * Converts between a byte's index in a glyph and the pixels it shows, for both storage orders.
 * BitOf goes through ByteIndex and PixelOf through CellOfByte, so those two must stay inverses of
 * each other.
 */
#include "model/GlyphLayout.h"

#include "model/Wrap.h"

namespace zemlo {

std::optional<GlyphLayout> GlyphLayout::OrdFromPixels(int32_t widthPixels, int32_t rows) {
    if (widthPixels <= 0 || widthPixels % 8 != 0) {
        return std::nullopt;
    }
    return Ord(widthPixels / 8, rows);
}

bool GlyphLayout::IsEditorSize() const {
    if (IsSub()) {
        return true;
    }
    return byteColumns_ >= kMinOrdColumns && byteColumns_ <= kMaxOrdColumns &&
           rows_ >= kMinOrdRows && rows_ <= kMaxOrdRows;
}

ByteCell GlyphLayout::CellOfByte(int32_t index) const {
    if (IsSub()) {
        return {index % kSubColumns, index / kSubColumns};
    }
    // Needs a row count other than 0, which Ord does not check; with 16 rows, byte 35 is column 2,
    // row 3.
    return {index / rows_, index % rows_};
}

GlyphBit GlyphLayout::BitOf(GlyphPixel pixel) const {
    return {ByteIndex(pixel.x / 8, pixel.y), BitMask(pixel.x % 8)};
}

GlyphPixel GlyphLayout::PixelOf(int32_t offset, int32_t bit) const {
    const ByteCell cell = CellOfByte(offset);
    return {8 * cell.column + bit, cell.row};
}

std::ostream& operator<<(std::ostream& out, const GlyphLayout& layout) {
    if (layout.IsSub()) {
        return out << "SUB 16x18";
    }
    return out << "ORD " << layout.Width() << "x" << layout.Height();
}

} // namespace zemlo
