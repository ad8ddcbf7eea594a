#pragma once

// Std
#include <cstddef>
#include <cstdint>

// POSIX
#include <sys/stat.h>
#include <sys/types.h>

namespace zemlo {

// BLKGETSIZE64 on `fd`: a block device's size in bytes (its st_size is 0). 0 on success, -1 with
// errno set otherwise.
int SystemDeviceSize(int fd, uint64_t* bytes);

// The few system calls the open image goes through, so that a test can make one of them fail
// (an I/O error inside the file has no other portable trigger) or stand in for a device.
struct FileCalls {
    ssize_t (*pread)(int fd, void* buffer, std::size_t count, off_t offset);
    ssize_t (*pwrite)(int fd, const void* buffer, std::size_t count, off_t offset);
    int (*fdatasync)(int fd);
    // What the size of the open file is decided from.
    int (*fstat)(int fd, struct stat* info) = &::fstat;
    int (*deviceSize)(int fd, uint64_t* bytes) = &SystemDeviceSize;
};

// The real system calls.
[[nodiscard]] const FileCalls& SystemFileCalls();

} // namespace zemlo
