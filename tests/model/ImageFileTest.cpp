/*
 * Checks reading from image files, writing byte ranges into them and the errors that refuse a
 * file. Files are made in a temporary directory, and RangeWriter takes its system calls from a
 * FileCalls table, so tests can count writes or play a full disk while the bytes still reach a
 * real file. Refusals are checked by kind and by the file name in the message. The in-use tests
 * depend on object lifetime: a file stays taken until the editor's file object or the writer
 * holding it is destroyed.
 */
#include "model/ImageFile.h"
#include "model/FontImageFile.h"
#include "model/ImageError.h"

#include "support/TempDir.h"

// Std
#include <cerrno>
#include <string>
#include <vector>

// POSIX
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::ReadAll;
using test::TempDir;

// Expects `open` to throw an ImageError of `kind` whose message names `name`.
template <typename Open>
void ExpectRefused(Open open, ImageError::Kind kind, const std::string& name) {
    // Only ImageError is caught; an exception of another type leaves the function and fails the
    // test.
    try {
        open();
        ADD_FAILURE() << "opened " << name;
    } catch (const ImageError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
        EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
}

TEST(ImageReaderTest, ReadsInsideAndZeroOutside) {
    TempDir dir;
    const ImageReader image(dir.Write("image.bin", CountingBytes(10)));
    EXPECT_EQ(image.Size(), 10);
    std::vector<uint8_t> out(6, 0xAA);
    // Two of the six positions lie before the file and read as 0, the other four hold bytes 0 to
    // 3. The return value counts only bytes that came from the file.
    EXPECT_EQ(image.ReadAt(-2, out), 4u);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(image.ReadAt(7, out), 3u);
    EXPECT_EQ(out, (std::vector<uint8_t>{7, 8, 9, 0, 0, 0}));
    // An offset of 2^40 cut to 32 bits would be 0 and read the start of the file, so this also
    // checks that offsets stay 64 bits wide.
    EXPECT_EQ(image.ReadAt(int64_t{1} << 40, out), 0u);
    EXPECT_EQ(out, std::vector<uint8_t>(6, 0));
}

TEST(ImageReaderTest, RefusesWhatIsNoImageNamingIt) {
    TempDir dir;
    const std::string missing = dir.Path() + "/missing.bin";
    ExpectRefused([&] { ImageReader image(missing); }, ImageError::Kind::CannotOpen, missing);
    ExpectRefused([&] { ImageReader image(dir.Path()); }, ImageError::Kind::NotAnImage, dir.Path());
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Refused at once, without waiting for a writer.
    ExpectRefused([&] { ImageReader image(fifo); }, ImageError::Kind::NotAnImage, fifo);
    // The device opens and reads as empty without an error, so the refusal cannot come from a
    // failed open.
    ExpectRefused([&] { ImageReader image("/dev/null"); }, ImageError::Kind::NotAnImage,
                  "/dev/null");
    EXPECT_NE(::access(missing.c_str(), F_OK), 0) << "a missing image must never be created";
}

// Counts the writes and flushes that reach the system.
struct Counting {
    // Static, since the call table holds plain functions with no object to carry the counts. The
    // totals run on for the life of the process, so the exact numbers expected below need this
    // type to be used by that one test only.
    static inline int writes = 0;
    static inline int writtenBytes = 0;
    static inline int syncs = 0;
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset) {
        ++writes;
        // Adds the bytes asked for, not the number the system reports as written.
        writtenBytes += static_cast<int>(count);
        return ::pwrite(fd, buffer, count, offset);
    }
    static int Sync(int fd) {
        ++syncs;
        return ::fdatasync(fd);
    }
    static constexpr FileCalls kCalls{&::pread, &Write, &Sync};
};

// Takes two bytes, then the disk is full.
struct TwoBytesThenFull {
    // Static and never refilled: once the two bytes are used up, later writes in the process fail
    // as well.
    static inline int left = 2;
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset) {
        if (left == 0) {
            // Fails in the manner of pwrite, with -1 and the reason in errno.
            errno = ENOSPC;
            return -1;
        }
        // Takes less than asked when space runs short, which pwrite may do as well, so the caller
        // has to come back for the rest and then meets the error.
        const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(left));
        left -= static_cast<int>(n);
        return ::pwrite(fd, buffer, n, offset);
    }
    static constexpr FileCalls kCalls{&::pread, &Write, &::fdatasync};
};

TEST(RangeWriterTest, WritesOnlyTheBytesThatDifferAndFlushesOnce) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(32));
    std::vector<uint8_t> bytes{4, 5, 0xA0, 0xA1, 8, 9, 0xB0}; // two changed runs of 2 and 1
    {
        // The inner scope destroys this writer before the second one opens the same file, which
        // would otherwise be in use.
        RangeWriter writer(name, Counting::kCalls);
        const RangeWriteResult result = writer.Write(4, bytes);
        EXPECT_EQ(result.changed, 3);
        EXPECT_EQ(result.landed, 3);
        EXPECT_TRUE(result.Complete());
    }
    // Bytes 6 and 7 go out in one call and byte 10 in another; the equal bytes between them are
    // not rewritten.
    EXPECT_EQ(Counting::writes, 2);
    EXPECT_EQ(Counting::writtenBytes, 3);
    EXPECT_EQ(Counting::syncs, 1);
    std::vector<uint8_t> expected = CountingBytes(32);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 4);
    EXPECT_EQ(ReadAll(name), expected);

    RangeWriter again(name, Counting::kCalls);
    EXPECT_EQ(again.Write(4, bytes).changed, 0); // nothing left to change: no write, no flush
    EXPECT_EQ(Counting::writes, 2);
    EXPECT_EQ(Counting::syncs, 1);
}

struct RangeCase {
    const char* name;
    int64_t offset;
    std::size_t count;
};

class RangeOutsideTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeOutsideTest, IsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(16));
    // Opened outside the checked call, so the refusal has to come from Write and not from the
    // constructor.
    RangeWriter writer(name);
    const std::vector<uint8_t> bytes(GetParam().count, 0xEE);
    ExpectRefused([&] { (void)writer.Write(GetParam().offset, bytes); },
                  ImageError::Kind::OutOfRange, name);
    EXPECT_EQ(ReadAll(name), CountingBytes(16)) << "the file must not change or grow";
}

// The file holds bytes 0 to 15. Seven bytes from 10 would end at 17, one past the size, while a
// start at 16 already leaves no room for a single byte.
INSTANTIATE_TEST_SUITE_P(Table, RangeOutsideTest,
                         testing::Values(RangeCase{"RunsOnePastTheEnd", 10, 7},
                                         RangeCase{"StartsAtTheEnd", 16, 1},
                                         RangeCase{"StartsBeforeTheFile", -1, 4},
                                         RangeCase{"FarBeyond", int64_t{1} << 40, 1}),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RangeWriterTest, RangeEndingExactlyAtTheEndIsInside) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(16));
    RangeWriter writer(name);
    // 12 + 4 = 16 is exactly the size, the largest end allowed.
    EXPECT_TRUE(writer.Write(12, std::vector<uint8_t>(4, 0xEE)).Complete());
    EXPECT_EQ(ReadAll(name).size(), 16u);
}

TEST(RangeWriterTest, AnImageOpenInTheEditorIsInUse) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(16));
    {
        // Holds the file until the end of the inner scope, which is what the refusal below relies
        // on.
        FontImageFile editor(name);
        ExpectRefused([&] { RangeWriter writer(name); }, ImageError::Kind::InUse, name);
    }
    RangeWriter writer(name); // the editor has closed it
    // The exclusion works in both directions: an open writer keeps out the editor, and on the next
    // line a second writer, even within one process.
    EXPECT_THROW(FontImageFile editor(name), std::runtime_error);
    ExpectRefused([&] { RangeWriter second(name); }, ImageError::Kind::InUse, name);
}

TEST(RangeWriterTest, RefusesAFileNobodyMayWriteAndNeverCreatesOne) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(16));
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    // Also as root, who could write it.
    ExpectRefused([&] { RangeWriter writer(name); }, ImageError::Kind::CannotOpen, name);
    const std::string missing = dir.Path() + "/missing.bin";
    ExpectRefused([&] { RangeWriter writer(missing); }, ImageError::Kind::CannotOpen, missing);
    EXPECT_NE(::access(missing.c_str(), F_OK), 0);
}

TEST(RangeWriterTest, ARefusedWriteSaysHowManyBytesLanded) {
    TempDir dir;
    const std::string name = dir.Write("image.bin", CountingBytes(16));
    RangeWriter writer(name, TwoBytesThenFull::kCalls);
    const RangeWriteResult result = writer.Write(0, std::vector<uint8_t>(5, 0xEE));
    // All five new bytes differ from the old 0 to 4, so five count as changed, but only the first
    // two fit before the error. The write reports this in its result and does not throw.
    EXPECT_EQ(result.changed, 5);
    EXPECT_EQ(result.landed, 2);
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(ReadAll(name)[1], 0xEE);
    // Byte 2 still has its old value, since writing stopped after bytes 0 and 1.
    EXPECT_EQ(ReadAll(name)[2], 2);
}

TEST(ChangedOffsetsTest, ListsTheDifferingBytes) {
    // The result lists positions counted from 0, not the differing values.
    EXPECT_EQ(ChangedOffsets(std::vector<uint8_t>{1, 2, 3, 4}, std::vector<uint8_t>{1, 0, 3, 0}),
              (std::vector<int64_t>{1, 3}));
}

} // namespace
} // namespace zemlo
