#pragma once

// Std
#include <cstdint>

namespace zemlo {

// Colours as 0x00BBGGRR.
using Color = uint32_t;
inline constexpr Color kBlack = 0x000000;  // a set bit
inline constexpr Color kWhite = 0xFFFFFF;  // a clear bit, cleared areas
inline constexpr Color kSilver = 0xC0C0C0; // grid lines, outline of a repainted cell

} // namespace zemlo
