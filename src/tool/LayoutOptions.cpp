/*
 * Declares the address and size options shared by commands, turns their parsed values into a
 * GlyphLayout and a 64-bit offset, and builds command lines for the user to paste.
 * AddLayoutOptions only binds the fields, so ToLayout and ToOffset are meant to run after parsing.
 * Both report a bad value as a CLI::ValidationError that names the option.
 */
#include "tool/LayoutOptions.h"

#include "model/Address.h"

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

void AddLayoutOptions(CLI::App& command, LayoutOptions& options) {
    command
        .add_option("--at", options.at,
                    "address of the first glyph, hexadecimal as the "
                    "editor's \"Page at\" (00060F00, $60F00, 0x60F00)")
        ->required();
    auto* width = command.add_option("--width", options.width,
                                     "glyph width in pixels: 8, 16, 24 or 32 (default 8)");
    auto* height = command.add_option("--height", options.height, "glyph height in rows, 6 to 42");
    auto* subtitle = command.add_flag("--subtitle", options.subtitle,
                                      "the subtitle layout: 16 x 18 pixels, two bytes a row");
    // CLI11 refuses --subtitle together with either size, so ToLayout can test the flag first
    // without weighing sizes against it.
    subtitle->excludes(width)->excludes(height);
}

GlyphLayout ToLayout(const LayoutOptions& options) {
    if (options.subtitle) {
        return GlyphLayout::Sub();
    }
    // Height has no default, unlike width, where 0 becomes 8 below. An explicit --height 0 gets
    // this same message.
    if (options.height == 0) {
        throw CLI::ValidationError("--height", "give the glyph height (--height ROWS, 6 to 42) "
                                               "or --subtitle");
    }
    const int32_t width = options.width == 0 ? 8 : options.width;
    const std::optional<GlyphLayout> layout = GlyphLayout::OrdFromPixels(width, options.height);
    // The result may be empty, so that is tested before the column count is read.
    if (!layout || layout->ByteColumns() > GlyphLayout::kMaxOrdColumns) {
        throw CLI::ValidationError("--width", "the width must be 8, 16, 24 or 32 pixels, not " +
                                                  std::to_string(width));
    }
    if (!layout->IsEditorSize()) {
        throw CLI::ValidationError("--height", "the height must be 6 to 42 rows, not " +
                                                   std::to_string(options.height));
    }
    return *layout;
}

int64_t ToOffset(const std::string& text) {
    const std::optional<int32_t> value = TryParseAddress(text);
    if (!value) {
        throw CLI::ValidationError("--at", "'" + text +
                                               "' is not a hexadecimal address "
                                               "(like 00060F00, $60F00 or 0x60F00)");
    }
    // The parsed value is signed, and widening it directly would make high addresses negative.
    // Through uint32_t, FFFFFFFF is read as -1 and becomes 4294967295.
    return static_cast<int64_t>(static_cast<uint32_t>(*value));
}

std::string ShellQuoted(const std::string& text) {
    // An empty name is not plain: it needs '' to remain an argument at all.
    const bool plain = !text.empty() &&
                       text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_./+,:@%=") == std::string::npos;
    if (plain) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote can't stand inside single quotes, so the string is closed, an escaped
        // quote added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string EditorCommand(int64_t offset, const GlyphLayout& layout, const std::string& image) {
    std::string command =
        "zemlofont --at " + FormatAddress(static_cast<int32_t>(static_cast<uint32_t>(offset)), 8);
    // The subtitle layout has one fixed size, so the flag alone describes it.
    if (layout.IsSub()) {
        command += " --subtitle";
    } else {
        command += " --width " + std::to_string(layout.Width()) + " --height " +
                   std::to_string(layout.Height());
    }
    // A name that starts with "-" would be read as an option.
    return command + " " + ShellQuoted(image.starts_with('-') ? "./" + image : image);
}

} // namespace zemlo::tool
