#pragma once

// Std
#include <cstdint>
#include <span>
#include <string>

namespace zemlo::tool {

// Writes `bytes` as the file `path` whole or not at all: into a new file beside it, flushed, then
// renamed over it, so a failure never leaves a half-written export or destroys the old one.
// Throws std::runtime_error "Cannot write <path>: <reason>".
void WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);

// Whether the two names are the same existing file (so an export never overwrites its image).
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);

} // namespace zemlo::tool
