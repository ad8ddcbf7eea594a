#pragma once

// Std
#include <cstdint>
#include <span>
#include <string>

namespace zemlo::tool {

// Saves the bytes an import is about to overwrite beside the image, as IMAGE.ADDR.orig (ADDR
// as the editor shows a page address), or IMAGE.ADDR.1.orig and on when that exists; never
// replaces a file. The backup and its folder are flushed to disk before this returns. Returns
// the backup's name; throws std::runtime_error saying why none could be written (a partial one
// is removed).
[[nodiscard]] std::string WriteBackup(const std::string& image, int64_t offset,
                                      std::span<const uint8_t> bytes);

// Whether the backup's folder lives in memory (tmpfs, ramfs: /dev and /tmp often do), so that the
// backup is gone after the next shutdown; an image that is a block device puts it in /dev.
[[nodiscard]] bool BackupFolderIsVolatile(const std::string& backup);

} // namespace zemlo::tool
