#include "model/EditorState.h"

namespace zemlo {

void SetFormCreateDefaults(EditorState& state) {
    state.GlyphHeight = 20;
    state.GlyphWidth = 1;
    state.LayoutMode = kLayoutOrd;
}

void OpenFontFile(EditorState& state, const std::string& name, const FileCalls& calls) {
    CloseFontFile(state);
    state.FontFile = std::make_unique<FontImageFile>(name, calls);
}

void CloseFontFile(EditorState& state) {
    state.FontFile.reset();
}

} // namespace zemlo
