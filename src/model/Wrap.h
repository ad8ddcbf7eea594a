#pragma once

// Std
#include <cstdint>

namespace zemlo {

// Addresses are signed 32-bit and wrap in two's complement. Signed overflow is undefined in
// C++, so the arithmetic runs on uint32_t and converts back (well defined since C++20).
[[nodiscard]] constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

} // namespace zemlo
