/*
 * Copies a span of bytes into a new file beside an image and hands back its name only after both
 * the data and the folder entry have been flushed. Candidate names are tried in order until one
 * can be created; the file is then written, synced and closed before its folder is synced. A
 * failure after creation unlinks the new file and throws, so the caller gets either a complete
 * backup's name or an exception.
 */
#include "tool/Backup.h"

#include "model/Address.h"

// Std
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// POSIX
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zemlo::tool {

namespace {

// A descriptor closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Fd() const { return fd_; }
    int Close() {
        const int status = fd_ >= 0 ? ::close(fd_) : 0;
        // Forgetting the number keeps the destructor from closing it again after an explicit
        // Close, when another open may have reused it.
        fd_ = -1;
        return status;
    }

private:
    int fd_;
};

std::string Folder(const std::string& image) {
    const std::filesystem::path parent = std::filesystem::path(image).parent_path();
    return parent.empty() ? "." : parent.string();
}

[[noreturn]] void Fail(const std::string& image, const std::string& reason) {
    throw std::runtime_error("Cannot write a backup beside " + image + " (in " + Folder(image) +
                             "): " + reason);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the caller's message.
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string WriteBackup(const std::string& image, int64_t offset, std::span<const uint8_t> bytes) {
    const std::string stem =
        image + "." + FormatAddress(static_cast<int32_t>(static_cast<uint32_t>(offset)), 8);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = stem + (attempt == 0 ? "" : "." + std::to_string(attempt)) + ".orig";
        // O_EXCL makes the existence test and the creation one step, so a file appearing in
        // between cannot be overwritten.
        Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.Fd() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            Fail(image, std::strerror(errno));
        }
        // Closed by hand because close can report a write error too, which the destructor would
        // drop.
        if (!WriteAll(file.Fd(), bytes) || ::fsync(file.Fd()) != 0 || file.Close() != 0) {
            // Saved first, as unlink may change errno.
            const int error = errno;
            ::unlink(name.c_str());
            Fail(image, std::strerror(error));
        }
        // The new name itself must survive a crash too.
        Descriptor folder(::open(Folder(image).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Fd() < 0 || ::fsync(folder.Fd()) != 0) {
            const int error = errno;
            ::unlink(name.c_str());
            Fail(image, std::string("cannot flush the folder: ") + std::strerror(error));
        }
        return name;
    }
    Fail(image, "1000 backups of this address exist already; move some away");
}

bool BackupFolderIsVolatile(const std::string& backup) {
    // The `struct` keyword is needed: the function of the same name hides the type.
    struct statfs info {};
    if (::statfs(Folder(backup).c_str(), &info) != 0) {
        return false;
    }
    return info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC;
}

} // namespace zemlo::tool
