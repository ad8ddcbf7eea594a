/*
 * Reads a number by trying each hex prefix and otherwise taking the text as decimal; the helpers
 * return none on bad input, and TextToInteger alone turns that into an EditorError.
 */
#include "model/IntegerText.h"

#include "model/EditorError.h"

// Std
#include <optional>
#include <string>

namespace zemlo {

namespace {

std::optional<int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // Tested before the multiplication: above 0x0FFFFFFF, times 16 would not fit 32 bits.
        // Leading zeros therefore cost nothing, and FFFFFFFF comes out as -1.
        if (digit < 0 || value > 0x0FFFFFFFu) {
            return std::nullopt;
        }
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Magnitude up to 2^31 fits a negative value; one less for a positive one.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps magnitude far from the int64_t limit. -2147483648
        // passes, 2147483648 does not.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    // A sign cannot go with a prefix: "-0x10" matches none of these and fails in ParseDecimal at
    // the x.
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return ParseHexDigits(text.substr(prefix.size()));
        }
    }
    return ParseDecimal(text);
}

} // namespace

int32_t TextToInteger(std::string_view text) {
    if (const auto value = ParseInteger(text)) {
        return *value;
    }
    // ParseInteger trims its own copy of the view, so the message quotes the text with its leading
    // spaces.
    throw EditorError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace zemlo
