#pragma once

#include "model/EditorState.h"
#include "views/ImageControl.h"

// Std
#include <cstdint>
#include <string_view>

namespace zemlo {

// The "Set" action's drawing: PageAddress from the page text, then the 96 strips of H bytes each
// painted from the file, with the silver grid over them. The control becomes 6 * H tall.
void PaintMemoryView(EditorState& state, ImageControl& image1, std::string_view pageText);

// The same painting from the page the view shows (PageAddress), whatever `Edit1` holds now: after
// an edit the view shows what the file holds without applying a typed address.
void RepaintMemoryView(const EditorState& state, ImageControl& image1);

// Pointer move over the memory view: the strip under it, neither clamped nor reduced.
void Image1MouseMove(EditorState& state, int32_t x, int32_t y);

// Click on the memory view: the hovered strip becomes the selected one, PageAddress is read
// again from the page text and the strip's first byte becomes the current glyph. The caller
// redraws the glyph views.
void SelectHoveredStrip(EditorState& state, std::string_view pageText);

} // namespace zemlo
