/*
 * Supplies the real system calls behind FileCalls.
 */
#include "model/FileCalls.h"

// POSIX
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zemlo {

int SystemDeviceSize(int fd, uint64_t* bytes) {
    return ::ioctl(fd, BLKGETSIZE64, bytes);
}

const FileCalls& SystemFileCalls() {
    // The two members not listed, fstat and deviceSize, take their defaults from the struct.
    static constexpr FileCalls calls{&::pread, &::pwrite, &::fdatasync};
    return calls;
}

} // namespace zemlo
