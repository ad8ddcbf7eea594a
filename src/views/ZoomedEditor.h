#pragma once

#include "model/EditorState.h"
#include "views/ImageControl.h"

// Std
#include <cstdint>
#include <functional>

namespace zemlo {

// The zoomed editor is centred on this point of the main window's client area.
inline constexpr int32_t kEditorCentreX = 132;
inline constexpr int32_t kEditorCentreY = 280;

// Redraws the 8x glyph with its silver grid from the file. Ends with pen silver, brush black.
void ShowEditor(const EditorState& state, ImageControl& image3);

// Pointer move over the editor: remembers position, byte and bit, and names them in `label2`
// ("Address 0x<8 hex digits> Bit - <bit>"). Reads no file, draws nothing.
void Image3MouseMove(EditorState& state, TextSink& label2, int32_t x, int32_t y);

// Click on the editor: decided by the colour under the remembered pointer. Black clears the bit,
// white sets it (the cell is repainted first, outlined in silver), anything else does nothing;
// then `showPreview` redraws the preview. When the system refuses the edit, the editor is also
// redrawn from the file and EditorError "Cannot write file <name>" is thrown.
void Image3Click(EditorState& state, ImageControl& image3, const std::function<void()>& showPreview);

} // namespace zemlo
