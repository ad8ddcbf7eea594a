#include "model/FontImageFile.h"

#include "model/EditorError.h"
#include "model/GlyphLayout.h"
#include "model/ImageFile.h"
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
    return offset >= 0 && offset < Size();
}

int64_t FontImageFile::Size() const {
    return SizeOfOpenFile(fd_, calls_);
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
        const ssize_t n =
            calls_.pread(fd_, run_.data() + got, static_cast<std::size_t>(runEnd_ - first - got),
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

StoreResult FontImageFile::PutByte(uint8_t value) {
    const int64_t offset = position_;
    position_ = WrapAdd(position_, 1);
    runCount_ = 0;
    runEnd_ = runStart_;
    if (offset < 0) {
        return StoreResult::OutsideFile;
    }
    if (IsReadOnly()) {
        return StoreResult::Failed;
    }
    return WriteAt(offset, value);
}

StoreResult FontImageFile::WriteAt(int64_t offset, uint8_t value) {
    const FileStamp before = Stamp();
    // Only a regular file or a block device has an end to check; anything else is written as is.
    const bool sized = before.size >= 0;
    if (sized && offset >= before.size) {
        return StoreResult::OutsideFile;
    }
    ssize_t n = 0;
    do {
        n = calls_.pwrite(fd_, &value, 1, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
        return StoreResult::Failed;
    }
    const int64_t after = sized ? Size() : -1;
    if (after == offset + 1 && before.size > offset + 1) {
        // Cut between the check and the write, and grown back by the write: take the byte back.
        int cut = 0;
        do {
            cut = ::ftruncate(fd_, static_cast<off_t>(offset));
        } while (cut != 0 && errno == EINTR);
        RememberOwnChange(before);
        return StoreResult::Failed;
    }
    RememberOwnChange(before);
    if (sized && after <= offset) {
        return StoreResult::OutsideFile; // cut right after the write: the byte is gone with it
    }
    // A file that cannot be flushed (EINVAL: /dev/zero, a terminal) does not keep the byte
    // either, so the edit has not landed.
    return calls_.fdatasync(fd_) == 0 ? StoreResult::Stored : StoreResult::Failed;
}

FileStamp FontImageFile::Stamp() const {
    struct stat info {};
    if (calls_.fstat(fd_, &info) != 0) {
        return {};
    }
    constexpr int64_t kNs = 1'000'000'000;
    // One fstat for a regular file: the size check before a write must be as late as it can be.
    const int64_t size =
        S_ISREG(info.st_mode) ? int64_t{info.st_size} : SizeOfOpenFile(fd_, calls_);
    return {static_cast<uint64_t>(info.st_dev),
            static_cast<uint64_t>(info.st_ino),
            static_cast<uint64_t>(info.st_nlink),
            size,
            int64_t{info.st_mtim.tv_sec} * kNs + info.st_mtim.tv_nsec,
            int64_t{info.st_ctim.tv_sec} * kNs + info.st_ctim.tv_nsec};
}

void FontImageFile::RememberOwnChange(const FileStamp& before) {
    if (before != known_) {
        changedByOthers_ = true;
    }
    known_ = Stamp();
}

bool FontImageFile::ChangedByOthers() const {
    return changedByOthers_ || Stamp() != known_;
}

void FontImageFile::AcknowledgeChanges() {
    known_ = Stamp();
    changedByOthers_ = false;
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
    return file.PutByte(byte);
}

} // namespace zemlo
