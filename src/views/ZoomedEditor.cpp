/*
 * Shows the current glyph enlarged, one square cell per bit, and follows the pointer over it.
 * ShowEditor sizes and centres the control, clears it, draws the set bits as black squares and
 * lays the grid on top. RepaintCell then changes single cells with the pen that redraw left
 * behind, while Image3MouseMove records in EditorState what lies under the pointer.
 */
#include "views/ZoomedEditor.h"

#include "model/Address.h"
#include "model/ByteRun.h"
#include "model/Geometry.h"

namespace zemlo {

namespace {

// Paints only set bits, with the caller's pen and brush; the area must already be cleared.
void DrawCells(Raster& raster, uint8_t value, int32_t left, int32_t top) {
    for (int32_t k = 0; k < 8; ++k) {
        if ((value & (0x80u >> k)) != 0) {
            const int32_t x = left + kCellSize * k;
            raster.Rectangle(x, top, x + kCellSize, top + kCellSize);
        }
    }
}

void DrawGrid(Raster& raster, int32_t width, int32_t height, int32_t rows, int32_t columns) {
    raster.SetPen(kSilver);
    for (int32_t i = 1; i < rows; ++i) {
        raster.MoveTo(0, kCellSize * i);
        raster.LineTo(width, kCellSize * i);
    }
    for (int32_t i = 1; i < columns; ++i) {
        raster.MoveTo(kCellSize * i, 0);
        raster.LineTo(kCellSize * i, height);
    }
}

} // namespace

void ShowEditor(const EditorState& state, ImageControl& image3) {
    const GlyphLayout layout = LayoutOf(state);
    ByteRun bytes(state.FontFile.get(), state.SymbolAddress, layout.ByteCount());
    // The raster takes the control's size on the first request, so it is fetched before the
    // control is resized to the glyph.
    Raster& raster = image3.raster();
    image3.SetWidth(layout.ByteColumns() * kByteColumnPixels);
    image3.SetHeight(layout.Rows() * kCellSize);
    const int32_t width = image3.Width();
    const int32_t height = image3.Height();
    image3.SetLeft(kEditorCentreX - width / 2);
    image3.SetTop(kEditorCentreY - height / 2);
    raster.SetPen(kWhite);
    raster.SetBrush(kWhite);
    raster.Rectangle(0, 0, width, height);
    raster.SetPen(kBlack);
    raster.SetBrush(kBlack);
    // The bytes come in file order; the layout places each.
    for (int32_t i = 0; i < layout.ByteCount(); ++i) {
        const ByteCell cell = layout.CellOfByte(i);
        DrawCells(raster, bytes.Next(), kByteColumnPixels * cell.column, kCellSize * cell.row);
    }
    // Last, because the cells are filled to their full size and would cover the lines.
    DrawGrid(raster, width, height, layout.Rows(), layout.Width());
}

void Image3MouseMove(EditorState& state, TextSink& label2, int32_t x, int32_t y) {
    const BitAddress under = EditorPointerToBit(state, x, y);
    state.PointerAddress = under.offset;
    state.PointerBit = under.bit;
    label2.SetText("Address 0x" + FormatAddress(under.offset, 8) + " Bit - " +
                   std::to_string(under.bit));
    state.PointerX = x;
    state.PointerY = y;
}

void RepaintCell(ImageControl& image3, int32_t x, int32_t y, bool set) {
    Raster& raster = image3.raster();
    // Integer division finds the cell's corner: with 8-pixel cells, x = 21 gives 8 * 2 = 16.
    const int32_t left = kCellSize * (x / kCellSize);
    const int32_t top = kCellSize * (y / kCellSize);
    raster.SetBrush(set ? kBlack : kWhite);
    raster.Rectangle(left, top, left + kCellSize, top + kCellSize);
}

} // namespace zemlo
