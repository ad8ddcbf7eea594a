#pragma once

#include "model/EditorState.h"
#include "views/ImageControl.h"

// Std
#include <cstdint>

namespace zemlo {

// The preview is centred on this point of the main window's client area.
inline constexpr int32_t kPreviewCentreX = 72;
inline constexpr int32_t kPreviewCentreY = 68;

// Paints the set bits of `value` black at (8 * stripColumn + k, line + stripRow * H); clear bits
// leave their pixels alone, so callers clear the area first.
void DrawByte(const EditorState& state, ImageControl& image, uint8_t value, int32_t line,
              int32_t stripRow, int32_t stripColumn);

// DrawByte's painting on a raster already in hand: the set bits black from (x, y) rightwards,
// mask 0x80 leftmost. The preview and the memory view paint whole runs of bytes with it, asking
// their control for the raster once per redraw instead of once per byte.
void PaintByte(Raster& raster, uint8_t value, int32_t x, int32_t y);

// Redraws the 1:1 preview of the glyph at SymbolAddress from the file, and names its address in
// `label4` ("Symbol at : 0x" and eight hex digits).
void ShowPreview(const EditorState& state, ImageControl& image2, TextSink& label4);

} // namespace zemlo
