#include "views/Preview.h"

#include "model/Address.h"
#include "model/ByteRun.h"
#include "model/Geometry.h"
#include "model/Wrap.h"

namespace zemlo {

void DrawByte(const EditorState& state, ImageControl& image, uint8_t value, int32_t line,
              int32_t stripRow, int32_t stripColumn) {
    Raster& raster = image.raster();
    const int32_t y = WrapAdd(line, WrapMul(stripRow, state.GlyphHeight));
    for (int32_t k = 0; k < 8; ++k) {
        if ((value & (0x80u >> k)) != 0) {
            raster.SetPixel(WrapAdd(WrapMul(8, stripColumn), k), y, kBlack);
        }
    }
}

void ShowPreview(const EditorState& state, ImageControl& image2, TextSink& label4) {
    label4.SetText("Symbol at : 0x" + FormatAddress(state.SymbolAddress, 8));
    const GlyphSize size = GlyphPixelSize(state);
    const int32_t byteColumns = IsOrdLayout(state) ? state.GlyphWidth : 2;
    ByteRun bytes(state.FontFile.get(), state.SymbolAddress, byteColumns * size.height);
    Raster& raster = image2.raster();
    image2.SetWidth(size.width);
    image2.SetHeight(size.height);
    raster.SetPen(kWhite);
    raster.SetBrush(kWhite);
    raster.Rectangle(0, 0, image2.Width(), image2.Height());
    if (IsOrdLayout(state)) {
        for (int32_t c = 0; c < state.GlyphWidth; ++c) {
            for (int32_t y = 0; y < state.GlyphHeight; ++y) {
                DrawByte(state, image2, bytes.Next(), y, 0, c);
            }
        }
    } else {
        for (int32_t y = 0; y < kSubRows; ++y) {
            DrawByte(state, image2, bytes.Next(), y, 0, 0);
            DrawByte(state, image2, bytes.Next(), y, 0, 1);
        }
    }
    image2.SetLeft(kPreviewCentreX - image2.Width() / 2);
    image2.SetTop(kPreviewCentreY - image2.Height() / 2);
}

} // namespace zemlo
