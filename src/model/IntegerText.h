#pragma once

// Std
#include <cstdint>
#include <string_view>

namespace zemlo {

// Text to a signed 32-bit integer, as the custom height field is read: leading spaces, then
// either an optional sign and decimal digits that fit 32 bits, or one of the prefixes "$", "x",
// "X", "0x", "0X" and at most eight significant hex digits (two's complement). Nothing may
// follow. Throws EditorError "'<text>' is not a valid integer value" otherwise.
[[nodiscard]] int32_t TextToInteger(std::string_view text);

} // namespace zemlo
