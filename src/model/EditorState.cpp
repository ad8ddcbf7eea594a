#include "model/EditorState.h"

namespace zemlo {

void SetFormCreateDefaults(EditorState& state) {
    state.GlyphHeight = 20;
    state.GlyphWidth = 1;
    state.LayoutMode = kLayoutOrd;
}

void OpenFontFile(EditorState& state, const std::string& name, const FileCalls& calls) {
    // The new file first: a refused Open must not cost the user the file being edited.
    std::unique_ptr<FontImageFile> opened =
        state.FontFile && state.FontFile->IsSameFile(name, state.Mode)
            ? std::make_unique<FontImageFile>(*state.FontFile, name)
            : std::make_unique<FontImageFile>(name, state.Mode, calls);
    state.FontFile = std::move(opened);
    state.History.Clear();
}

void CloseFontFile(EditorState& state) {
    state.FontFile.reset();
    state.History.Clear();
}

} // namespace zemlo
