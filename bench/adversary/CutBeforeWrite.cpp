// A library to preload into the editor (LD_PRELOAD): it plays the other program that cuts the
// file at the worst moment, between the editor's size check and its one-byte write. With
// ZEMLO_CUT_BEFORE_WRITE=SIZE set, the first one-byte pwrite into a regular file is preceded by
// cutting that file to SIZE bytes; every other call goes straight to the system.

// Std
#include <cstdlib>

// POSIX
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);

bool cutDone = false; // one cut per run, so that the test knows which write it met

} // namespace

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static const auto next = reinterpret_cast<PwriteCall>(::dlsym(RTLD_NEXT, "pwrite"));
    const char* size = std::getenv("ZEMLO_CUT_BEFORE_WRITE");
    struct stat info {};
    if (!cutDone && size != nullptr && count == 1 && ::fstat(fd, &info) == 0 &&
        S_ISREG(info.st_mode)) {
        cutDone = true;
        (void)::ftruncate(fd, static_cast<off_t>(std::strtoll(size, nullptr, 0)));
    }
    return next(fd, buffer, count, offset);
}
