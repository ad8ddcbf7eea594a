/*
 * Turns pointer positions, strips and glyph pixels into byte offsets of the font image, and gives
 * the step sizes for moving through it. The functions keep no state, and those that depend on byte
 * order ask LayoutOf for it. Offsets are added with the Wrap helpers, so extreme addresses wrap
 * instead of overflowing a signed integer.
 */
#include "model/Geometry.h"

#include "model/Wrap.h"

namespace zemlo {

std::ostream& operator<<(std::ostream& out, const BitAddress& address) {
    return out << "{offset " << address.offset << ", bit " << address.bit << "}";
}

std::ostream& operator<<(std::ostream& out, const Strip& strip) {
    return out << "{column " << strip.column << ", row " << strip.row << "}";
}

GlyphLayout LayoutOf(const EditorState& state) {
    return IsOrdLayout(state) ? GlyphLayout::Ord(state.GlyphWidth, state.GlyphHeight)
                              : GlyphLayout::Sub();
}

GlyphSize GlyphPixelSize(const EditorState& state) {
    const GlyphLayout layout = LayoutOf(state);
    return {layout.Width(), layout.Height()};
}

BitAddress GlyphPixelToBit(const EditorState& state, int32_t x, int32_t y) {
    const int32_t index = LayoutOf(state).ByteIndex(x / 8, y);
    return {WrapAdd(state.SymbolAddress, index), x % 8};
}

int32_t StripFirstByte(int32_t page, int32_t height, Strip strip) {
    // Strips run down a column before moving right: column 2, row 3 is strip 6 * 2 + 3 = 15, so at
    // height 16 it starts 240 bytes into the page.
    const int32_t index = WrapAdd(WrapMul(kStripRows, strip.column), strip.row);
    return WrapAdd(page, WrapMul(index, height));
}

Strip MemoryViewPointerToStrip(int32_t height, int32_t x, int32_t y) {
    // A height of 0 would divide by zero, so any y then gives row 0.
    return {x / 8, height != 0 ? y / height : 0};
}

int32_t SelectedStripToGlyph(const EditorState& state) {
    return StripFirstByte(state.PageAddress, state.GlyphHeight,
                          {state.SelectedColumn, state.SelectedRow});
}

BitAddress EditorPointerToBit(const EditorState& state, int32_t x, int32_t y) {
    const int32_t row = static_cast<uint8_t>(y / kCellSize);
    const int32_t byteColumn = static_cast<uint8_t>(x / kByteColumnPixels);
    const int32_t offset = WrapAdd(state.SymbolAddress, LayoutOf(state).ByteIndex(byteColumn, row));
    // x = 100 lies 36 pixels into byte column 1, which is bit 4; x = -8 truncates to column 0 and
    // gives bit -1.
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
