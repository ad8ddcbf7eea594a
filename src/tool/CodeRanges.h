#pragma once

// Std
#include <cstdint>
#include <span>
#include <string>

namespace zemlo::tool {

// Sorted codes as short text: "32-126, 160, 162-170"; at most `limit` pieces, then "...".
// Codes in hexadecimal ("U+0041") when `unicode`.
[[nodiscard]] std::string CodeRanges(std::span<const uint32_t> codes, bool unicode,
                                     std::size_t limit = 12);

// "1 glyph", "3 glyphs": a count and its noun, singular or plural.
[[nodiscard]] inline std::string Counted(int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace zemlo::tool
