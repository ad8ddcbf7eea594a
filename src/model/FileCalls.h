#pragma once

// Std
#include <cstddef>
#include <sys/types.h>

namespace zemlo {

// The few system calls the open image goes through, so that a test can make one of them fail
// (an I/O error inside the file has no other portable trigger).
struct FileCalls {
    ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
    int (*fdatasync)(int fd);
};

// The real system calls.
[[nodiscard]] const FileCalls& SystemFileCalls();

} // namespace zemlo
