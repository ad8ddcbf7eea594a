#pragma once

#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace zemlo::tool {

// The glyph layout and address options that export and import share, named as the editor's
// command line names them.
struct LayoutOptions {
    std::string at;        // --at ADDR
    int32_t width = 0;     // --width PX
    int32_t height = 0;    // --height ROWS
    bool subtitle = false; // --subtitle
};

// Adds --at (required), --width, --height and --subtitle to `command`.
void AddLayoutOptions(CLI::App& command, LayoutOptions& options);

// The layout the options name. Throws CLI::ValidationError with a clear message when they name
// none (a width that is not 8, 16, 24 or 32, a height outside 6-42, --subtitle with a size).
[[nodiscard]] GlyphLayout ToLayout(const LayoutOptions& options);

// The address text read as the editor reads a page address ("00060F00", "$60F00"), also with a
// "0x" prefix; its 32 bits are an unsigned offset, so the tools reach to 4 GiB. Throws
// CLI::ValidationError for any other text.
[[nodiscard]] int64_t ToOffset(const std::string& text);

// The command that opens the glyph at `offset` in the editor, e.g.
// "zemlofont --at 00060F00 --width 8 --height 16 image.bin".
[[nodiscard]] std::string EditorCommand(int64_t offset, const GlyphLayout& layout,
                                        const std::string& image);

// The shell-quoted form of a file name, so a printed command can be pasted as it is.
[[nodiscard]] std::string ShellQuoted(const std::string& text);

} // namespace zemlo::tool
