#pragma once

// Std
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zemlo {

// Whether the bytes start as a gzip stream does.
[[nodiscard]] bool IsGzip(std::span<const uint8_t> bytes);

// The bytes a gzip stream holds (several members in a row too). A font larger than `limit`
// unpacked is refused, so a small hostile file cannot fill the memory. Throws FontError naming
// `name` for a damaged stream.
[[nodiscard]] std::vector<uint8_t> Gunzip(std::span<const uint8_t> bytes, const std::string& name,
                                          std::size_t limit = std::size_t{64} << 20);

} // namespace zemlo
