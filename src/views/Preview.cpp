/*
 * Draws glyph bytes at one pixel per bit and keeps the preview control sized and centred for the
 * current glyph. ShowPreview reads the bytes at SymbolAddress, asks the layout for the cell of
 * each and paints through PaintByte. DrawByte reaches the same painter from strip coordinates.
 */
#include "views/Preview.h"

#include "model/Address.h"
#include "model/ByteRun.h"
#include "model/Geometry.h"
#include "model/Wrap.h"

namespace zemlo {

void PaintByte(Raster& raster, uint8_t value, int32_t x, int32_t y) {
    for (int32_t k = 0; k < 8; ++k) {
        if ((value & (0x80u >> k)) != 0) {
            raster.SetPixel(WrapAdd(x, k), y, kBlack);
        }
    }
}

void DrawByte(const EditorState& state, ImageControl& image, uint8_t value, int32_t line,
              int32_t stripRow, int32_t stripColumn) {
    PaintByte(image.raster(), value, WrapMul(8, stripColumn),
              WrapAdd(line, WrapMul(stripRow, state.GlyphHeight)));
}

void ShowPreview(const EditorState& state, ImageControl& image2, TextSink& label4) {
    label4.SetText("Symbol at : 0x" + FormatAddress(state.SymbolAddress, 8));
    const GlyphLayout layout = LayoutOf(state);
    ByteRun bytes(state.FontFile.get(), state.SymbolAddress, layout.ByteCount());
    // Requested before the resize: the raster is created at the control's size on the first
    // request and never resized, so a small first glyph would otherwise limit later, larger ones.
    Raster& raster = image2.raster();
    image2.SetWidth(layout.Width());
    image2.SetHeight(layout.Height());
    raster.SetPen(kWhite);
    raster.SetBrush(kWhite);
    raster.Rectangle(0, 0, image2.Width(), image2.Height());
    // DrawByte's pixels with strip row 0, on the raster requested once for the whole redraw; the
    // bytes come in file order and the layout places each.
    for (int32_t i = 0; i < layout.ByteCount(); ++i) {
        const ByteCell cell = layout.CellOfByte(i);
        PaintByte(raster, bytes.Next(), 8 * cell.column, cell.row);
    }
    // Needs the new size: a glyph 16 wide puts Left at 72 - 8 = 64.
    image2.SetLeft(kPreviewCentreX - image2.Width() / 2);
    image2.SetTop(kPreviewCentreY - image2.Height() / 2);
}

} // namespace zemlo
