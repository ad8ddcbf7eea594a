/*
 * Paints one page of the font file as byte strips under a silver grid, and turns the pointer's
 * place on it into the current glyph's address. Moves store the hovered strip in EditorState; a
 * click copies it to the selection and then derives SymbolAddress. Repainting starts from the
 * stored PageAddress, while PaintMemoryView and a click first read it from the page text.
 */
#include "views/MemoryView.h"

#include "model/Address.h"
#include "model/ByteRun.h"
#include "model/Geometry.h"
#include "views/Preview.h"

namespace zemlo {

void PaintMemoryView(EditorState& state, ImageControl& image1, std::string_view pageText) {
    state.PageAddress = ParseAddress(pageText);
    RepaintMemoryView(state, image1);
}

void RepaintMemoryView(const EditorState& state, ImageControl& image1) {
    const int32_t height = state.GlyphHeight;
    ByteRun bytes(state.FontFile.get(), state.PageAddress, kStripsPerPage * height);
    Raster& raster = image1.raster();
    raster.SetBrush(kWhite);
    raster.SetPen(kWhite);
    raster.Rectangle(0, 0, image1.Width(), kStripRows * height);
    // ByteRun hands out bytes in file order, so the loops must nest column, row, line: with
    // 20-line glyphs, row 1 of column 0 starts at byte 20 and column 1 at byte 6 * 20 = 120.
    for (int32_t c = 0; c < kStripColumns; ++c) {
        for (int32_t r = 0; r < kStripRows; ++r) {
            for (int32_t line = 0; line < height; ++line) {
                PaintByte(raster, bytes.Next(), 8 * c, r * height + line);
            }
        }
    }
    // Set before the grid, whose vertical lines run to image1.Height().
    image1.SetHeight(kStripRows * height);
    raster.SetPen(kSilver);
    for (int32_t i = 1; i < kStripColumns; ++i) {
        raster.MoveTo(8 * i, 0);
        raster.LineTo(8 * i, image1.Height());
    }
    for (int32_t i = 1; i < kStripRows; ++i) {
        raster.MoveTo(0, i * height);
        raster.LineTo(image1.Width(), i * height);
    }
}

void Image1MouseMove(EditorState& state, int32_t x, int32_t y) {
    const Strip strip = MemoryViewPointerToStrip(state.GlyphHeight, x, y);
    state.HoverColumn = strip.column;
    state.HoverRow = strip.row;
}

void SelectHoveredStrip(EditorState& state, std::string_view pageText) {
    state.SelectedColumn = state.HoverColumn;
    state.SelectedRow = state.HoverRow;
    state.PageAddress = ParseAddress(pageText);
    state.SymbolAddress = SelectedStripToGlyph(state);
}

} // namespace zemlo
