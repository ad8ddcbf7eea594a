#pragma once

// Std
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemlo {

// The whole of a file, read for import as raw bytes (--raw, and every font file before its
// format is known). A file larger than `limit` is refused, as is anything but a regular file.
// Throws FontError naming the file.
[[nodiscard]] std::vector<uint8_t> ReadRawBytes(const std::string& path,
                                                std::size_t limit = std::size_t{256} << 20);

} // namespace zemlo
