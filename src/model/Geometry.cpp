#include "model/Geometry.h"

#include "model/Wrap.h"

namespace zemlo {

std::ostream& operator<<(std::ostream& out, const BitAddress& address) {
    return out << "{offset " << address.offset << ", bit " << address.bit << "}";
}

std::ostream& operator<<(std::ostream& out, const Strip& strip) {
    return out << "{column " << strip.column << ", row " << strip.row << "}";
}

GlyphSize GlyphPixelSize(const EditorState& state) {
    if (IsOrdLayout(state)) {
        return {8 * state.GlyphWidth, state.GlyphHeight};
    }
    return {kSubWidth, kSubRows};
}

BitAddress GlyphPixelToBit(const EditorState& state, int32_t x, int32_t y) {
    const int32_t byteColumn = x / 8;
    const int32_t bit = x % 8;
    if (IsOrdLayout(state)) {
        return {WrapAdd(state.SymbolAddress,
                        WrapAdd(WrapMul(byteColumn, state.GlyphHeight), y)),
                bit};
    }
    return {WrapAdd(state.SymbolAddress, WrapAdd(WrapMul(2, y), byteColumn)), bit};
}

int32_t StripFirstByte(int32_t page, int32_t height, Strip strip) {
    const int32_t index = WrapAdd(WrapMul(kStripRows, strip.column), strip.row);
    return WrapAdd(page, WrapMul(index, height));
}

Strip MemoryViewPointerToStrip(int32_t height, int32_t x, int32_t y) {
    return {x / 8, height != 0 ? y / height : 0};
}

int32_t SelectedStripToGlyph(const EditorState& state) {
    return StripFirstByte(state.PageAddress, state.GlyphHeight,
                          {state.SelectedColumn, state.SelectedRow});
}

BitAddress EditorPointerToBit(const EditorState& state, int32_t x, int32_t y) {
    const int32_t row = static_cast<uint8_t>(y / kCellSize);
    const int32_t byteColumn = static_cast<uint8_t>(x / kByteColumnPixels);
    const int32_t offset =
        IsOrdLayout(state)
            ? WrapAdd(state.SymbolAddress, WrapAdd(row, WrapMul(byteColumn, state.GlyphHeight)))
            : WrapAdd(state.SymbolAddress, WrapAdd(WrapMul(2, row), byteColumn));
    const int32_t bit = WrapSub(x, WrapMul(kByteColumnPixels, byteColumn)) / kCellSize;
    return {offset, bit};
}

int32_t PageStep(const EditorState& state) {
    return WrapMul(kStripsPerPage, state.GlyphHeight);
}

int32_t GlyphStep(const EditorState& state) {
    return WrapMul(state.GlyphHeight, state.GlyphWidth);
}

int32_t ColumnStep(const EditorState& state) {
    return state.GlyphHeight;
}

} // namespace zemlo
