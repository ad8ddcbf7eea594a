/*
 * Converts between address text and 32-bit values. Both parsers bring their input into the "$"
 * form and leave the checking to ParseDollarHex; they differ in how they treat blanks and in what
 * they return on failure. Values with the top bit set come out negative, so "$FFFFFFFF" is -1.
 */
#include "model/Address.h"

namespace zemlo {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Blanks, "$", one or more hex digits, end. Fails on a ninth significant digit.
bool ParseDollarHex(std::string_view text, uint32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i >= text.size() || text[i] != '$') {
        return false;
    }
    ++i;
    if (i >= text.size()) {
        return false;
    }
    value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        // A value above 0x0FFFFFFF already fills eight digits, and one more would push bits out.
        // Leading zeros do not count: "$0000000012" is 0x12, while "$123456789" fails at the 9.
        if (digit < 0 || value > 0x0FFFFFFFu) {
            return false;
        }
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return true;
}

} // namespace

int32_t ParseAddress(std::string_view text) {
    uint32_t value = 0;
    // A "$" anywhere selects the strict form, so "12$3" gives 0.
    if (text.find('$') != std::string_view::npos) {
        return ParseDollarHex(text, value) ? static_cast<int32_t>(value) : 0;
    }
    // "0x" as the "Symbol at" label shows addresses, so that a copied address reads back.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    // Otherwise the text is read as if "$" stood in front of it.
    std::string prefixed;
    prefixed.reserve(text.size() + 1);
    // Blanks at the front end up behind this "$" and make the parse fail: " 12" gives 0 here, but
    // 0x12 in TryParseAddress.
    prefixed.push_back('$');
    prefixed.append(text);
    return ParseDollarHex(prefixed, value) ? static_cast<int32_t>(value) : 0;
}

std::optional<int32_t> TryParseAddress(std::string_view text) {
    std::size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') {
        ++blanks;
    }
    const std::string_view rest = text.substr(blanks);
    // The blanks go back in front of the "$", where ParseDollarHex skips them: "  0x1F" becomes "
    // $1F".
    std::string dollar(blanks, ' ');
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        dollar.append("$").append(rest.substr(2));
    } else if (rest.starts_with("$")) {
        dollar.append(rest);
    } else {
        dollar.append("$").append(rest);
    }
    uint32_t value = 0;
    if (!ParseDollarHex(dollar, value)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::string FormatAddress(int32_t value, uint8_t digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too. Zero
    // yields no digits at all and relies on the fill below.
    for (auto bits = static_cast<uint32_t>(value); bits != 0; bits >>= 4) {
        text.insert(text.begin(), kHex[bits & 0xFu]);
    }
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

} // namespace zemlo
