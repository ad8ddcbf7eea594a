#pragma once

#include "model/EditHistory.h"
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
    OpenMode Mode = OpenMode::ReadWrite; // how every Open opens (read only: a viewer)
    EditHistory History;                 // the edits made to FontFile since it was opened
};

// The defaults the main window's creation gives: H 20, W 1, "ORD".
void SetFormCreateDefaults(EditorState& state);

// Opens `name` in `Mode`, and only once it is open closes the image that was open and starts a
// new history. On failure throws EditorError and leaves the open image, its lock and its
// history as they were. The image that is open already is opened again sharing its lock.
void OpenFontFile(EditorState& state, const std::string& name,
                  const FileCalls& calls = SystemFileCalls());
// Closes the open image; with none open it does nothing.
void CloseFontFile(EditorState& state);

// Every reader compares exactly with "ORD"; anything else is the subtitle layout.
[[nodiscard]] inline bool IsOrdLayout(const EditorState& state) {
    return state.LayoutMode == kLayoutOrd;
}

} // namespace zemlo
