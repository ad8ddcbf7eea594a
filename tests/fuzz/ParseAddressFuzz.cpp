// ParseAddress on arbitrary text against a reference written from the address rules alone.

#include "FuzzCheck.h"
#include "model/Address.h"

// Std
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

// Reads the text as a whole rather than digit by digit: a text without "$" that starts with "0x"
// or "0X" loses those two characters; put "$" in front unless the text has one; then blanks, "$", a
// nonempty run of hex digits and the end. Leading zeros are free; more than eight significant
// digits fail. Every failure is 0.
int32_t ReferenceParseAddress(std::string_view input) {
    std::string text(input);
    if (text.find('$') == std::string::npos &&
        (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0)) {
        text.erase(0, 2);
    }
    if (text.find('$') == std::string::npos) {
        text.insert(0, 1, '$');
    }
    const std::size_t dollar = text.find_first_not_of(' ');
    if (dollar == std::string::npos || text[dollar] != '$') {
        return 0;
    }
    std::string_view digits = std::string_view(text).substr(dollar + 1);
    if (digits.empty() || digits.find_first_not_of(kHexDigits) != std::string_view::npos) {
        return 0;
    }
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string_view::npos) {
        return 0; // all zeros
    }
    digits.remove_prefix(firstSignificant);
    if (digits.size() > 8) {
        return 0;
    }
    uint32_t bits = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    return static_cast<int32_t>(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t got = zemlo::ParseAddress(text);
    const int32_t expected = ReferenceParseAddress(text);
    if (got != expected) {
        zemlo::fuzz::Mismatch("ParseAddress", text, std::to_string(got), std::to_string(expected));
    }
    return 0;
}
