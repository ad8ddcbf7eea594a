// The range writer an import writes through: only the changed bytes, one pwrite a run of them
// and one fdatasync; a refused write says how much landed and why.

#include "model/FileCalls.h"
#include "model/ImageFile.h"
#include "support/TempDir.h"

// Std
#include <cerrno>

// POSIX
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::ReadAll;
using test::TempDir;

// What the counting calls saw; reset by each test.
struct Seen {
    int pwrites = 0;
    std::size_t written = 0;
    int syncs = 0;
    int refuseFrom = 1000; // the pwrite call (0-based) from which on the disk is full
};
Seen seen;

ssize_t CountingPwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    if (seen.pwrites++ >= seen.refuseFrom) {
        errno = ENOSPC;
        return -1;
    }
    seen.written += count;
    return ::pwrite(fd, buffer, count, offset);
}

int CountingSync(int fd) {
    ++seen.syncs;
    return ::fdatasync(fd);
}

const FileCalls kCounting{::pread, CountingPwrite, CountingSync};

TEST(RangeWriter, WritesOnlyTheChangedRuns) {
    seen = {};
    const TempDir dir;
    const std::vector<uint8_t> before = test::CountingBytes(4096);
    const std::string image = dir.Write("fw.bin", before);
    std::vector<uint8_t> after(before.begin() + 1000, before.begin() + 1100);
    after[3] ^= 1;  // a run of one byte
    after[50] ^= 1; // a run of three
    after[51] ^= 2;
    after[52] ^= 4;
    after[99] ^= 0x80; // the range's last byte
    RangeWriter writer(image, kCounting);
    const RangeWriteResult result = writer.Write(1000, after);
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(result.changed, 5);
    EXPECT_EQ(result.landed, 5);
    EXPECT_EQ(seen.pwrites, 3);
    EXPECT_EQ(seen.written, 5U);
    EXPECT_EQ(seen.syncs, 1);
    std::vector<uint8_t> expected = before;
    std::copy(after.begin(), after.end(), expected.begin() + 1000);
    EXPECT_EQ(ReadAll(image), expected);

    seen = {};
    EXPECT_TRUE(writer.Write(1000, after).Complete()); // nothing left to change
    EXPECT_EQ(seen.pwrites, 0);
    EXPECT_EQ(seen.syncs, 0);
}

TEST(RangeWriter, RefusedWriteReportsWhatLandedAndWhy) {
    seen = {};
    seen.refuseFrom = 1;
    const TempDir dir;
    const std::vector<uint8_t> before = test::CountingBytes(256);
    const std::string image = dir.Write("fw.bin", before);
    std::vector<uint8_t> after(before.begin(), before.begin() + 64);
    after[0] ^= 1;
    after[1] ^= 1;
    after[40] ^= 1;
    RangeWriter writer(image, kCounting);
    const RangeWriteResult result = writer.Write(0, after);
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(result.changed, 3);
    EXPECT_EQ(result.landed, 2);
    EXPECT_EQ(result.error, ENOSPC);
    EXPECT_EQ(seen.syncs, 1); // what landed is still flushed
    std::vector<uint8_t> expected = before;
    expected[0] ^= 1;
    expected[1] ^= 1;
    EXPECT_EQ(ReadAll(image), expected);
}

} // namespace
} // namespace zemlo
