#pragma once

#include "model/EditorState.h"
#include "views/ImageControl.h"

// Std
#include <cstdint>

namespace zemlo {

// The zoomed editor is centred on this point of the main window's client area.
inline constexpr int32_t kEditorCentreX = 132;
inline constexpr int32_t kEditorCentreY = 280;

// Redraws the 8x glyph with its silver grid from the file. Ends with pen silver, brush black.
void ShowEditor(const EditorState& state, ImageControl& image3);

// Pointer move over the editor: remembers position, byte and bit, and names them in `label2`
// ("Address 0x<8 hex digits> Bit - <bit>"). Reads no file, draws nothing.
void Image3MouseMove(EditorState& state, TextSink& label2, int32_t x, int32_t y);

// Repaints the cell under (x, y) in the colour of a set or a clear bit, outlined in the current
// pen colour (after a redraw, silver): what a click shows before the file has the byte.
void RepaintCell(ImageControl& image3, int32_t x, int32_t y, bool set);

} // namespace zemlo
