/*
 * Supplies file-call tables that count calls, skip the flush or both; the counters are one
 * unsynchronised set, so reset, run and read them in that order on one thread.
 */
#include "CountingFileCalls.h"

// POSIX
#include <unistd.h>

namespace zemlo::bench {

namespace {

CallCounts counts;

ssize_t CountedPread(int fd, void* buffer, std::size_t count, off_t offset) {
    // Counted before the call, so failed and short reads count as well.
    ++counts.preads;
    return ::pread(fd, buffer, count, offset);
}

ssize_t CountedPwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    ++counts.pwrites;
    return ::pwrite(fd, buffer, count, offset);
}

int CountedFdatasync(int fd) {
    ++counts.fdatasyncs;
    return ::fdatasync(fd);
}

int SkippedFdatasync(int /*fd*/) {
    // 0 is fdatasync's success value, so callers that check it carry on.
    return 0;
}

} // namespace

const FileCalls& CountingFileCalls(bool flush) {
    static constexpr FileCalls flushed{&CountedPread, &CountedPwrite, &CountedFdatasync};
    static constexpr FileCalls unflushed{&CountedPread, &CountedPwrite, &SkippedFdatasync};
    return flush ? flushed : unflushed;
}

const FileCalls& NoFlushFileCalls() {
    static constexpr FileCalls calls{&::pread, &::pwrite, &SkippedFdatasync};
    return calls;
}

void ResetCallCounts() {
    counts = {};
}

CallCounts CurrentCallCounts() {
    return counts;
}

} // namespace zemlo::bench
