// The custom height conversion on arbitrary text against a reference written from the
// conversion rules alone: the same value, or the conversion error for the same texts.

#include "FuzzCheck.h"
#include "model/EditorError.h"
#include "model/IntegerText.h"

// Std
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

bool AllOf(std::string_view text, std::string_view set) {
    return !text.empty() && text.find_first_not_of(set) == std::string_view::npos;
}

// Significant digits only; "0" when there are none.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// Spaces, then [+-]?[0-9]+ within the signed 32-bit range, or a prefix from "$", "x", "X", "0x",
// "0X" and one to eight significant hex digits read as two's complement. None: the text is
// refused.
std::optional<int32_t> ReferenceTextToInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(start);

    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            const std::string_view digits = rest.substr(prefix.size());
            if (!AllOf(digits, kHexDigits)) {
                return std::nullopt;
            }
            const std::string_view significant = WithoutLeadingZeros(digits);
            if (significant.size() > 8) {
                return std::nullopt;
            }
            uint32_t bits = 0;
            std::from_chars(significant.data(), significant.data() + significant.size(), bits, 16);
            return static_cast<int32_t>(bits);
        }
    }

    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (!AllOf(rest, kDecimalDigits)) {
        return std::nullopt;
    }
    const std::string_view significant = WithoutLeadingZeros(rest);
    if (significant.size() > 10) {
        return std::nullopt; // above 9999999999, far outside 32 bits
    }
    int64_t magnitude = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::string Describe(const std::optional<int32_t>& value) {
    return value ? std::to_string(*value) : std::string("the conversion error");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<int32_t> got;
    try {
        got = zemlo::TextToInteger(text);
    } catch (const zemlo::EditorError& error) {
        // The box shows the text as typed. what() is a C string, so a typed NUL ends it there.
        const std::string full = "'" + std::string(text) + "' is not a valid integer value";
        const std::string message(full.c_str());
        if (error.what() != message) {
            zemlo::fuzz::Mismatch("TextToInteger message", text, error.what(), message);
        }
    }
    const std::optional<int32_t> expected = ReferenceTextToInteger(text);
    if (got != expected) {
        zemlo::fuzz::Mismatch("TextToInteger", text, Describe(got), Describe(expected));
    }
    return 0;
}
