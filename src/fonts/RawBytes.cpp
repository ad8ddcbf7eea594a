/*
 * Reads a regular file into memory in three steps: open, check type and size, then read up to the
 * size found. The checks use the open descriptor, not the path, so they hold for the very file
 * that is read even if the path is replaced meanwhile.
 */
#include "fonts/RawBytes.h"

#include "fonts/FontError.h"

// Std
#include <cerrno>
#include <cstring>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemlo {

namespace {

// The descriptor, closed on every way out.
class OpenFile {
public:
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the file
    // type check then refuses.
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    [[nodiscard]] int Fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::vector<uint8_t> ReadRawBytes(const std::string& path, std::size_t limit) {
    const OpenFile file(path);
    if (file.Fd() < 0) {
        throw FontError("Cannot open font file " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw FontError("Cannot read font file " + path + ": it is not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > limit) {
        throw FontError("Cannot read font file " + path + ": it is " +
                        std::to_string(info.st_size) + " bytes, more than the " +
                        std::to_string(limit >> 20) + " MiB any font takes");
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // read may return fewer bytes than asked for, so the loop goes on from got. A signal before
    // any data gives EINTR and a retry.
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.Fd(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw FontError("Cannot read font file " + path + ": " + std::strerror(errno));
        }
        if (n == 0) {
            break; // it shrank meanwhile: take what is there
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace zemlo
