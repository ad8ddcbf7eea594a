#pragma once

// Std
#include <cstdint>
#include <string>

namespace zemlo::tool {

// The largest code a glyph may have: the last Unicode code point, as PSF and BDF take codes.
inline constexpr uint32_t kMaxCode = 0x10FFFF;

// A character code as users write one: decimal ("65"), hexadecimal ("0x41") or a Unicode code
// point ("U+0041"), at most U+10FFFF. Throws CLI::ValidationError naming `option` otherwise.
[[nodiscard]] uint32_t ParseCode(const std::string& text, const std::string& option);

} // namespace zemlo::tool
