#include "model/FileCalls.h"

// POSIX
#include <unistd.h>

namespace zemlo {

const FileCalls& SystemFileCalls() {
    static constexpr FileCalls calls{&::pread, &::pwrite, &::fdatasync};
    return calls;
}

} // namespace zemlo
