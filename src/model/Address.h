#pragma once

// Std
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zemlo {

// Hexadecimal address text as the page field holds it. Accepts hex digits only, "0x" or "0X"
// then hex digits, or blanks then "$" then hex digits; at most eight significant digits.
// Anything else gives 0, silently.
[[nodiscard]] int32_t ParseAddress(std::string_view text);

// The same forms as ParseAddress, plus a "0x" or "0X" prefix (after any blanks), as the tools
// read an address; none for any other text, so that a mistyped address is never taken as 0.
[[nodiscard]] std::optional<int32_t> TryParseAddress(std::string_view text);

// The value's 32 bits as upper-case hexadecimal, left-filled with "0" to `digits` characters and
// never cut short. ParseAddress(FormatAddress(v, 8)) == v for every v.
[[nodiscard]] std::string FormatAddress(int32_t value, uint8_t digits);

} // namespace zemlo
