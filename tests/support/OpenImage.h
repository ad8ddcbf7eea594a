#pragma once

#include "model/EditorState.h"
#include "support/TempDir.h"

// Std
#include <string>
#include <vector>

namespace zemlo::test {

// A small font image in a temporary folder, opened in a fresh state with the window defaults.
struct OpenImage {
    explicit OpenImage(const std::vector<uint8_t>& bytes, int32_t symbol = 0) {
        name = dir.Write("font.bin", bytes);
        SetFormCreateDefaults(state);
        OpenFontFile(state, name);
        state.SymbolAddress = symbol;
    }
    [[nodiscard]] std::vector<uint8_t> Bytes() const { return ReadAll(name); }

    TempDir dir;
    std::string name;
    EditorState state;
};

} // namespace zemlo::test
