#include "model/FontImageFile.h"

#include "model/EditorError.h"
#include "model/GlyphLayout.h"
#include "model/Wrap.h"

// Std
#include <algorithm>
#include <cerrno>

// POSIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemlo {

namespace {

// Offsets at 2 GiB and beyond cannot be addressed with a signed 32-bit offset.
constexpr int64_t kAddressableEnd = int64_t{1} << 31;

// A file is refused when nobody may write it, even when the kernel would let root do so.
bool HasWritePermission(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

FontImageFile::FontImageFile(const std::string& name, OpenMode mode, const FileCalls& calls)
    : name_(name), mode_(mode), calls_(calls) {
    const bool writing = mode == OpenMode::ReadWrite;
    // O_NONBLOCK: opening a FIFO or a device must never wait; it has no effect on a regular file.
    fd_ = ::open(name.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0 && ((writing && !HasWritePermission(fd_)) ||
                     ::flock(fd_, (writing ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        throw EditorError("Cannot open file " + name);
    }
}

FontImageFile::FontImageFile(const FontImageFile& open, const std::string& name)
    : name_(name), mode_(open.mode_), calls_(open.calls_) {
    // A duplicate shares the open file and so its lock, which a fresh open could not take.
    fd_ = ::fcntl(open.fd_, F_DUPFD_CLOEXEC, 0);
    if (fd_ >= 0 && mode_ == OpenMode::ReadWrite && !HasWritePermission(fd_)) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        throw EditorError("Cannot open file " + name);
    }
}

FontImageFile::~FontImageFile() {
    ::close(fd_);
}

bool FontImageFile::IsSameFile(const std::string& name, OpenMode mode) const {
    struct stat named {};
    struct stat held {};
    return mode == mode_ && ::stat(name.c_str(), &named) == 0 && ::fstat(fd_, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool FontImageFile::Contains(int32_t offset) const {
    struct stat info {};
    return offset >= 0 && ::fstat(fd_, &info) == 0 && offset < info.st_size;
}

void FontImageFile::Seek(int32_t offset, int32_t runLength) {
    position_ = offset;
    runCount_ = 0;
    runStart_ = offset;
    runEnd_ = offset;
    if (runLength > 1) {
        FetchRun(std::min(runLength, kMaxRun));
    }
}

void FontImageFile::FetchRun(int32_t runLength) {
    // Positions past 2 GiB wrap to negative offsets and so lie outside the file.
    const int64_t first = std::max<int64_t>(position_, 0);
    const int64_t end = std::min<int64_t>(int64_t{position_} + runLength, kAddressableEnd);
    runStart_ = first;
    runEnd_ = std::max(first, end);
    int64_t got = 0;
    while (first + got < runEnd_) {
        const ssize_t n = calls_.pread(fd_, run_.data() + got, static_cast<std::size_t>(runEnd_ - first - got),
                                       static_cast<off_t>(first + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // end of file, or a refused read: the rest reads as none
        }
        got += n;
    }
    runCount_ = got;
}

std::optional<uint8_t> FontImageFile::ReadByteOutsideRun() {
    const int64_t offset = position_;
    position_ = WrapAdd(position_, 1);
    // Inside the fetched range, what the fetch did not get is past the end or unreadable.
    if (offset < 0 || (offset >= runStart_ && offset < runEnd_)) {
        return std::nullopt;
    }
    uint8_t value = 0;
    ssize_t n = 0;
    do {
        n = calls_.pread(fd_, &value, 1, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        return std::nullopt;
    }
    return value;
}

bool FontImageFile::WriteByte(uint8_t value) {
    const int64_t offset = position_;
    position_ = WrapAdd(position_, 1);
    runCount_ = 0;
    runEnd_ = runStart_;
    if (offset < 0 || IsReadOnly()) {
        return false;
    }
    ssize_t n = 0;
    do {
        n = calls_.pwrite(fd_, &value, 1, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        return false;
    }
    // A file that cannot be flushed (EINVAL: /dev/zero, a terminal) does not keep the byte
    // either, so the edit has not landed.
    return calls_.fdatasync(fd_) == 0;
}

StoreResult StoreBit(FontImageFile& file, int32_t offset, int32_t bit, bool value) {
    const uint8_t mask = bit >= 0 && bit <= 7 ? BitMask(bit) : uint8_t{0};
    return StoreBits(file, offset, mask, value ? mask : uint8_t{0});
}

StoreResult StoreBits(FontImageFile& file, int32_t offset, uint8_t mask, uint8_t bits) {
    file.Seek(offset);
    const std::optional<uint8_t> old = file.ReadByte();
    if (!old) {
        // Either outside the file (silent by design) or a refused read inside it: only the
        // latter is an edit that did not land. Ask the file which one it is.
        return file.Contains(offset) ? StoreResult::Failed : StoreResult::OutsideFile;
    }
    const auto byte = static_cast<uint8_t>((*old & ~mask) | (bits & mask));
    file.Seek(offset);
    return file.WriteByte(byte) ? StoreResult::Stored : StoreResult::Failed;
}

} // namespace zemlo
