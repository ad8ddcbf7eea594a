/*
 * Strips an optional hexadecimal prefix, then accepts the text only if all the rest is one number
 * in range.
 */
#include "tool/FontCode.h"

// Std
#include <charconv>

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

uint32_t ParseCode(const std::string& text, const std::string& option) {
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X") || digits.starts_with("U+") ||
        digits.starts_with("u+")) {
        // from_chars takes no prefix itself, even in base 16.
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The end check refuses "65x", where parsing stops at the x; a bare "0x" leaves no digits and
    // is refused too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        value > kMaxCode) {
        throw CLI::ValidationError(option, "'" + text +
                                               "' is not a character code from 0 to "
                                               "U+10FFFF (write 65, 0x41 or U+0041)");
    }
    return static_cast<uint32_t>(value);
}

} // namespace zemlo::tool
