/*
 * Turns rows of '#' and '.' into a bitmap: the text is first split into views, then checked and
 * measured as a whole, and a glyph is built only once every line has passed. The longest line sets
 * the width.
 */
#include "model/GlyphText.h"

// Std
#include <algorithm>
#include <vector>

namespace zemlo {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // The last line may have no newline; npos + 1 would wrap to 0 and take the same text again
        // for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

} // namespace

std::optional<GlyphBitmap> GlyphFromText(std::string_view text) {
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t width = 0;
    for (const std::string_view line : lines) {
        if (line.find_first_not_of("#.") != std::string_view::npos) {
            return std::nullopt;
        }
        width = std::max(width, line.size());
    }
    if (lines.empty() || width == 0) {
        return std::nullopt;
    }
    GlyphBitmap glyph(static_cast<int32_t>(width), static_cast<int32_t>(lines.size()));
    for (std::size_t y = 0; y < lines.size(); ++y) {
        // Stops at the line's own end, since a line may be shorter than width.
        for (std::size_t x = 0; x < lines[y].size(); ++x) {
            glyph.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), lines[y][x] == '#');
        }
    }
    return glyph;
}

} // namespace zemlo
