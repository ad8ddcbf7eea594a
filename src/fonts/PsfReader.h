#pragma once

#include "fonts/PsfFont.h"

// Std
#include <cstdint>
#include <span>
#include <string>

namespace zemlo {

// Whether the bytes (already unpacked) start as a PSF 1 or PSF 2 font does.
[[nodiscard]] bool IsPsf(std::span<const uint8_t> bytes);

// Reads a PSF 1 or PSF 2 font, gzipped or not. FreeType does not read PSF, and the format is
// small, so this reader is our own; it trusts nothing in the header: every size and count is
// checked against the bytes there are. Throws FontError naming `name`.
[[nodiscard]] PsfFont ReadPsf(std::span<const uint8_t> bytes, const std::string& name);

} // namespace zemlo
