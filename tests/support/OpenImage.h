#pragma once

#include "model/EditorState.h"
#include "support/TempDir.h"
#include "views/ImageControl.h"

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

// Keeps what a view last wrote into a label.
struct RecordingText : TextSink {
    void SetText(const std::string& value) override { text = value; }
    std::string text;
};

} // namespace zemlo::test
