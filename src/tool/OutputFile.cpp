/*
 * Replaces a file in one step by filling a temporary file beside it and renaming that over the
 * target, and tells whether two names lead to the same file. Any failure before the rename throws,
 * and the TemporaryFile destructor then closes and removes the partial file.
 */
#include "tool/OutputFile.h"

// Std
#include <cerrno>
#include <cstring>
#include <stdexcept>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemlo::tool {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw std::runtime_error("Cannot write " + path + ": " + std::strerror(error));
}

// The temporary file: closed, and removed unless it was renamed into place.
class TemporaryFile {
public:
    // The temporary name shares the target's folder because rename can't cross file systems.
    // mkostemp replaces the six X in name_ itself, so Name() gives the real name.
    explicit TemporaryFile(const std::string& path) : name_(path + ".XXXXXX") {
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    }
    ~TemporaryFile() {
        Close();
        if (!kept_) {
            ::unlink(name_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int Fd() const { return fd_; }
    [[nodiscard]] const std::string& Name() const { return name_; }
    // Resetting fd_ makes a second call harmless, as when the destructor follows an explicit
    // Close.
    int Close() {
        const int status = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return status;
    }
    void Keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

} // namespace

void WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
    TemporaryFile file(path);
    if (file.Fd() < 0) {
        Fail(path, errno);
    }
    // mkostemp makes the file private; an export gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    if (::fchmod(file.Fd(), 0666 & ~mask) != 0) {
        Fail(path, errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.Fd(), bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and a short one continues from `done`.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported.
            Fail(path, n < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename exposes it under the final name.
    if (::fsync(file.Fd()) != 0 || file.Close() != 0) {
        Fail(path, errno);
    }
    if (::rename(file.Name().c_str(), path.c_str()) != 0) {
        Fail(path, errno);
    }
    file.Keep();
}

bool SameFile(const std::string& a, const std::string& b) {
    // Device and inode identify a file, so links and different spellings match; a missing file
    // gives false.
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace zemlo::tool
