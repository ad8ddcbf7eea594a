#pragma once

#include "controls/FormHost.h"
#include "model/GlyphBitmap.h"

// Std
#include <cstdint>

namespace zemlo::controls {

// The one way the file is edited: a click on a cell, undo, redo and paste all write through
// durable bit edits (StoreBits), record or walk the open file's history, and redraw as an edit
// does. A read-only file is never written and no cell changes.

// A click on the zoomed editor at (x, y): the cell, byte and bit under the pointer now, in the
// glyph and layout shown now (the pointer state and the status line follow). The colour there
// decides: black clears the bit, white sets it (the cell repainted first, outlined in silver),
// anything else edits nothing. Then the preview, and the memory view once the byte is on disk.
// An edit that does not land redraws the editor from the file; a refused write then throws
// EditorError "Cannot write file <name>".
void EditorClick(FormHost& form, int32_t x, int32_t y);

// Puts the last edit's bits back (undo) or writes the next undone one again (redo). When the
// edit's bytes are not all in the glyph shown, the glyph that was current at the edit returns.
// A refused write throws "Cannot write file <name>" and leaves the history where it was; the
// views always end showing the file.
void UndoEdit(FormHost& form);
void RedoEdit(FormHost& form);

// The current glyph as the file holds it (bytes outside the file clear).
[[nodiscard]] GlyphBitmap CurrentGlyph(const EditorState& state);

// Writes `picture` over the current glyph from its top-left corner; glyph pixels beyond the
// picture keep their bits. Only bytes that change are written, as one undo step. Bytes that lie
// outside the file are left out, and a warning says how many.
void PasteGlyph(FormHost& form, const GlyphBitmap& picture);

// The warning after a paste that left `count` bytes out.
[[nodiscard]] std::string LeftOutWarning(int32_t count);

} // namespace zemlo::controls
