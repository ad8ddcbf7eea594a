#pragma once

#include "model/FontImageFile.h"

// Std
#include <cstdint>
#include <memory>
#include <string>

namespace zemlo {

inline constexpr const char* kLayoutOrd = "ORD";
inline constexpr const char* kLayoutSub = "SUB";

// Everything the editor knows besides the file itself. Handlers read and write the fields
// directly. Every field starts as 0, none or empty; FormCreate gives the defaults.
struct EditorState {
    std::unique_ptr<FontImageFile> FontFile; // the open image, or none
    int32_t PageAddress = 0;
    int32_t PointerX = 0;
    int32_t PointerY = 0;
    int32_t SelectedColumn = 0;
    int32_t SelectedRow = 0;
    int32_t HoverColumn = 0;
    int32_t HoverRow = 0;
    int32_t PointerAddress = 0;
    int32_t PointerBit = 0;
    int32_t GlyphHeight = 0;
    int32_t GlyphWidth = 0;
    int32_t SymbolAddress = 0;
    std::string LayoutMode;
};

// The defaults the main window's creation gives: H 20, W 1, "ORD".
void SetFormCreateDefaults(EditorState& state);

// Closes the open image, if any, then opens `name`. On failure throws EditorError and leaves
// no file open.
void OpenFontFile(EditorState& state, const std::string& name,
                  const FileCalls& calls = SystemFileCalls());
// Closes the open image; with none open it does nothing.
void CloseFontFile(EditorState& state);

// Every reader compares exactly with "ORD"; anything else is the subtitle layout.
[[nodiscard]] inline bool IsOrdLayout(const EditorState& state) {
    return state.LayoutMode == kLayoutOrd;
}

} // namespace zemlo
