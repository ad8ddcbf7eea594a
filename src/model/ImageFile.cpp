/*
 * Reads image files at 64-bit offsets and rewrites ranges that lie inside them. Both classes get
 * their descriptor from OpenImage, and ImageReader's destructor closes it, which also drops the
 * lock RangeWriter takes. A write goes through CheckInside, then ReadAt for the present bytes,
 * then pwrite for the runs that differ, then a flush. Failures before the first pwrite are thrown
 * as ImageError; from there on they come back in RangeWriteResult, since part of the data may
 * already be in the file.
 */
#include "model/ImageFile.h"

#include "model/ImageError.h"

// Std
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

// POSIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemlo {

namespace {

std::string SystemReason(int error) {
    return std::strerror(error);
}

// Opens and checks the kind of file; the descriptor is closed again on every refusal.
int OpenImage(const std::string& name, int flags) {
    // O_NONBLOCK lets the open of a FIFO return without waiting for the other end, so the type
    // check below can refuse it; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, because building the message may change errno.
        const int error = errno;
        // Comes up when opening for writing; a read-only open of a directory succeeds and is
        // caught by the fstat check below.
        if (error == EISDIR) {
            throw ImageError(ImageError::Kind::NotAnImage,
                             name + " is a directory, not an image file");
        }
        throw ImageError(ImageError::Kind::CannotOpen,
                         "Cannot open file " + name + ": " + SystemReason(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode))) {
        ::close(fd);
        const char* what = S_ISDIR(info.st_mode)    ? "a directory"
                           : S_ISFIFO(info.st_mode) ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "not a regular file";
        throw ImageError(ImageError::Kind::NotAnImage,
                         name + " is " + what +
                             ", not an image file (a regular file or a block device)");
    }
    return fd;
}

} // namespace

int64_t SizeOfOpenFile(int fd, const FileCalls& calls) {
    struct stat info {};
    if (calls.fstat(fd, &info) != 0) {
        return -1;
    }
    if (S_ISREG(info.st_mode)) {
        return info.st_size;
    }
    if (S_ISBLK(info.st_mode)) {
        uint64_t bytes = 0;
        return calls.deviceSize(fd, &bytes) == 0 ? static_cast<int64_t>(bytes) : -1;
    }
    return -1;
}

ImageReader::ImageReader(const std::string& name, const FileCalls& calls)
    : ImageReader(name, O_RDONLY, calls) {}

ImageReader::ImageReader(const std::string& name, int flags, const FileCalls& calls)
    : name_(name), calls_(calls), fd_(OpenImage(name, flags)) {}

ImageReader::~ImageReader() {
    ::close(fd_);
}

std::size_t ImageReader::ReadAt(int64_t offset, std::span<uint8_t> out) const {
    // Clearing first means that stopping early at the end of the file leaves zeros in the rest.
    std::fill(out.begin(), out.end(), uint8_t{0});
    // Bytes before offset 0 stay 0; start reading where the file starts.
    std::size_t skip = 0;
    if (offset < 0) {
        // Offset -3 with 8 bytes wanted gives skip 3: five bytes are read from file offset 0 into
        // out[3] onwards. The min covers a range wholly before the file, where nothing is read.
        skip =
            static_cast<std::size_t>(std::min<int64_t>(-offset, static_cast<int64_t>(out.size())));
    }
    std::size_t got = 0;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped until the
    // buffer is full or the file ends.
    while (skip + got < out.size()) {
        const ssize_t n =
            calls_.pread(fd_, out.data() + skip + got, out.size() - skip - got,
                         static_cast<off_t>(offset + static_cast<int64_t>(skip + got)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw ImageError(ImageError::Kind::ReadFailed,
                             "Cannot read file " + name_ + ": " + SystemReason(errno));
        }
        if (n == 0) {
            break; // the end of the file
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// The base is complete by the time the body runs, so a throw below still closes the descriptor
// through ~ImageReader.
RangeWriter::RangeWriter(const std::string& name, const FileCalls& calls)
    : ImageReader(name, O_RDWR, calls) {
    struct stat info {};
    // As the editor: a file nobody may write is refused, even when root could.
    if (::fstat(Descriptor(), &info) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw ImageError(ImageError::Kind::CannotOpen,
                         "Cannot open file " + name + ": it has no write permission");
    }
    if (::flock(Descriptor(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw ImageError(ImageError::Kind::InUse,
                             name + " is in use: it is open in zemlofont or another program "
                                    "holds its lock; close it there and try again");
        }
        throw ImageError(ImageError::Kind::CannotOpen,
                         "Cannot lock file " + name + ": " + SystemReason(errno));
    }
}

void RangeWriter::CheckInside(int64_t offset, int64_t count) const {
    const int64_t size = Size();
    // Comparing count with size - offset avoids the sum offset + count, which could overflow. When
    // the size is unknown (-1), any offset from 0 up is greater than it, so the range is refused.
    if (offset < 0 || count < 0 || offset > size || count > size - offset) {
        throw ImageError(ImageError::Kind::OutOfRange,
                         "The range of " + std::to_string(count) + " bytes at offset " +
                             std::to_string(offset) + " does not lie inside " + Name() + " (" +
                             std::to_string(size) + " bytes); nothing was written");
    }
}

RangeWriteResult RangeWriter::Write(int64_t offset, std::span<const uint8_t> bytes) {
    const auto count = static_cast<int64_t>(bytes.size());
    CheckInside(offset, count);
    std::vector<uint8_t> before(bytes.size());
    ReadAt(offset, before);
    // The runs of bytes that differ, as [first, end) index pairs.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // With 00 11 22 33 in the file and 00 AA BB 33 wanted, the single run is [1, 3) and changed
    // becomes 2.
    for (std::size_t i = 0; i < bytes.size();) {
        if (before[i] == bytes[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && before[end] != bytes[end]) {
            ++end;
        }
        runs.emplace_back(i, end);
        i = end;
    }
    RangeWriteResult result;
    for (const auto& [first, end] : runs) {
        result.changed += static_cast<int64_t>(end - first);
    }
    // A refused write ends the writing; what landed so far is still flushed.
    bool refused = false;
    for (auto [i, end] : runs) {
        while (i < end && !refused) {
            const ssize_t n = Calls().pwrite(Descriptor(), bytes.data() + i, end - i,
                                             static_cast<off_t>(offset + static_cast<int64_t>(i)));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A zero-byte write would repeat for ever; report it as the disk being full.
                result.error = n < 0 ? errno : ENOSPC;
                refused = true;
                break;
            }
            result.landed += n;
            i += static_cast<std::size_t>(n);
        }
        if (refused) {
            break;
        }
    }
    // Equal bytes need no flush and count as flushed. After a refused write the flush still runs,
    // and Complete() is false because landed stays below changed.
    result.flushed = result.changed == 0 || Calls().fdatasync(Descriptor()) == 0;
    // The errno of a refused write came first and is kept over that of the flush.
    if (!result.flushed && result.error == 0) {
        result.error = errno;
    }
    return result;
}

// Offsets count from the start of the spans, not of a file. Should the lengths differ, the tail of
// the longer span is not compared.
std::vector<int64_t> ChangedOffsets(std::span<const uint8_t> before,
                                    std::span<const uint8_t> after) {
    std::vector<int64_t> changed;
    const std::size_t n = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (before[i] != after[i]) {
            changed.push_back(static_cast<int64_t>(i));
        }
    }
    return changed;
}

} // namespace zemlo
