#pragma once

#include "model/FileCalls.h"

// Std
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zemlo {

// The size of an open regular file or block device (whose st_size is 0, so its size comes from
// BLKGETSIZE64); -1 for anything else or when the system refuses to say.
[[nodiscard]] int64_t SizeOfOpenFile(int fd, const FileCalls& calls = SystemFileCalls());

// An image file opened by the tools, for reading only (no lock: reading never disturbs the
// editor). Regular files and block devices only: anything else is refused at once, so a FIFO or
// a terminal can never hang a scan. Offsets are 64-bit: the tools reach past 2 GiB.
class ImageReader {
public:
    // Throws ImageError (CannotOpen, NotAnImage) naming the file.
    explicit ImageReader(const std::string& name, const FileCalls& calls = SystemFileCalls());
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    [[nodiscard]] const std::string& Name() const { return name_; }
    // The size now (another program may change it).
    [[nodiscard]] int64_t Size() const { return SizeOfOpenFile(fd_, calls_); }
    // Fills `out` from `offset`; bytes before 0 or past the end read as 0. Returns how many bytes
    // came from inside the file. Throws ImageError ReadFailed when the system refuses a read.
    std::size_t ReadAt(int64_t offset, std::span<uint8_t> out) const;

protected:
    ImageReader(const std::string& name, int flags, const FileCalls& calls);
    [[nodiscard]] int Descriptor() const { return fd_; }
    [[nodiscard]] const FileCalls& Calls() const { return calls_; }

private:
    std::string name_;
    const FileCalls& calls_;
    int fd_ = -1;
};

// What a range write achieved.
struct RangeWriteResult {
    int64_t changed = 0; // bytes that differed and had to be written
    int64_t landed = 0;  // of those, bytes the system took (flushed when `flushed`)
    bool flushed = false;
    int error = 0; // errno of the refused write or flush, 0 when none was refused
    [[nodiscard]] bool Complete() const { return flushed && landed == changed; }
};

// An image file opened by the tools for changing a range of it, under the editor's own rules:
// an existing file only (never created), refused without a write permission bit (even for
// root), under flock(LOCK_EX | LOCK_NB) so that an image open in the editor or another writer
// is refused as in use. The file never grows or shrinks.
class RangeWriter : public ImageReader {
public:
    // Throws ImageError (CannotOpen, NotAnImage, InUse) naming the file.
    explicit RangeWriter(const std::string& name, const FileCalls& calls = SystemFileCalls());

    // Throws ImageError OutOfRange unless [offset, offset + count) lies inside the file.
    void CheckInside(int64_t offset, int64_t count) const;

    // The bytes at [offset, offset + size) become `bytes`: the range is checked first and nothing
    // is written unless all of it lies inside the file; then only the bytes that differ are
    // written (pwrite), and one fdatasync follows. A refused write stops there; the result says
    // how many bytes landed.
    RangeWriteResult Write(int64_t offset, std::span<const uint8_t> bytes);
};

// Offsets of the bytes where `before` and `after` differ (same length).
[[nodiscard]] std::vector<int64_t> ChangedOffsets(std::span<const uint8_t> before,
                                                  std::span<const uint8_t> after);

} // namespace zemlo
