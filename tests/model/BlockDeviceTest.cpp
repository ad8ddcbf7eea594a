// Firmware on an SD card or a flash chip: a block device, whose st_size is 0. Its end is its real
// size, so a refused read inside it is reported and nothing is written past it.

#include "model/FileCalls.h"
#include "model/FontImageFile.h"
#include "support/LoopDevice.h"
#include "support/TempDir.h"

// Std
#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::LoopDevice;
using test::ReadAll;
using test::TempDir;

// Without root: a regular file that the seam presents as a block device of its length, whose
// reads can be refused.
struct DeviceCalls {
    // Static because the seam is a table of plain function pointers, which carry no object. The
    // flag therefore outlives a test and has to be reset after each one.
    static inline bool readsFail = false;

    static ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset) {
        if (readsFail) {
            errno = EIO;
            return -1;
        }
        return ::pread(fd, buffer, count, offset);
    }
    // Only the file type bits are replaced; the permission bits stay as fstat gave them. The size
    // becomes 0, so code that trusted st_size would find every offset outside.
    static int Stat(int fd, struct stat* info) {
        const int result = ::fstat(fd, info);
        info->st_mode = (info->st_mode & ~S_IFMT) | S_IFBLK;
        info->st_size = 0;
        return result;
    }
    // Asks fstat directly instead of the Stat above, whose st_size is 0. This is the one call in
    // the seam that tells the true length.
    static int Size(int fd, uint64_t* bytes) {
        struct stat info {};
        const int result = ::fstat(fd, &info);
        *bytes = static_cast<uint64_t>(info.st_size);
        return result;
    }
    static constexpr FileCalls kCalls{&Read, &::pwrite, &::fdatasync, &Stat, &Size};
};

struct DeviceCase {
    const char* name;
    int32_t offset;
    bool readsFail;
    StoreResult result;
    // GoogleTest finds this when it prints a parameter, and shows the case's name instead of its
    // raw bytes.
    friend void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }
};

class SeamBlockDeviceTest : public testing::TestWithParam<DeviceCase> {
protected:
    // Runs after a failed assertion too, so refused reads cannot leak into the next case.
    void TearDown() override { DeviceCalls::readsFail = false; }
};

TEST_P(SeamBlockDeviceTest, EndIsTheDeviceSizeNotStSize) {
    const DeviceCase& c = GetParam();
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(64);
    const std::string name = dir.Write("card.img", bytes);
    FontImageFile file(name, DeviceCalls::kCalls);
    EXPECT_TRUE(file.Contains(0));
    EXPECT_TRUE(file.Contains(63));
    EXPECT_FALSE(file.Contains(64));

    // Set only now, so that the file is opened and its bounds are checked with working reads and
    // the refusal hits the edit alone.
    DeviceCalls::readsFail = c.readsFail;
    EXPECT_EQ(StoreBit(file, c.offset, 0, true), c.result);
    std::vector<uint8_t> expected = bytes;
    if (c.result == StoreResult::Stored) {
        // Bit 0 is the leftmost one, mask 0x80: at offset 63 the byte 0x3F becomes 0xBF.
        expected.at(static_cast<std::size_t>(c.offset)) |= 0x80;
    }
    EXPECT_EQ(ReadAll(name), expected); // never grown, one bit at most
}

// The last two cases fail with the same EIO and differ only in the offset. With 64 bytes, 10 lies
// inside, so the refusal is reported as Failed, while 64 is the first offset past the end and
// counts as OutsideFile.
INSTANTIATE_TEST_SUITE_P(
    Offsets, SeamBlockDeviceTest,
    testing::Values(DeviceCase{"First", 0, false, StoreResult::Stored},
                    DeviceCase{"Last", 63, false, StoreResult::Stored},
                    DeviceCase{"PastTheEnd", 64, false, StoreResult::OutsideFile},
                    DeviceCase{"RefusedReadInside", 10, true, StoreResult::Failed},
                    DeviceCase{"RefusedReadPastTheEnd", 64, true, StoreResult::OutsideFile}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

// With root: a real loop device over a 64 KiB image.
class LoopDeviceTest : public testing::Test {
protected:
    static constexpr int32_t kSize = 64 * 1024;

    void SetUp() override {
        backing_ = dir_.Write("card.img", CountingBytes(kSize));
        std::string whyNot;
        device_ = LoopDevice::Attach(backing_, whyNot);
        // Skipping in SetUp also skips the test body, so the tests can use device_ without a null
        // check.
        if (!device_) {
            GTEST_SKIP() << "no block device to test with: " << whyNot;
        }
    }

    // Members are destroyed in reverse order, so the device goes before the directory that holds
    // its backing file.
    TempDir dir_;
    std::string backing_;
    std::unique_ptr<LoopDevice> device_;
};

TEST_F(LoopDeviceTest, EditsInsideAndNothingPastTheEnd) {
    {
        // The inner scope closes the image before the device is detached below.
        FontImageFile file(device_->Name());
        EXPECT_TRUE(file.Contains(kSize - 1));
        EXPECT_FALSE(file.Contains(kSize));
        // The announced run of 4 starts at 65534 and crosses the end at 65536: two bytes are read,
        // and the third read gives none.
        file.Seek(kSize - 2, 4);
        EXPECT_EQ(file.ReadByte(), std::optional<uint8_t>((kSize - 2) & 0xFF));
        EXPECT_EQ(file.ReadByte(), std::optional<uint8_t>((kSize - 1) & 0xFF));
        EXPECT_EQ(file.ReadByte(), std::nullopt);
        EXPECT_EQ(StoreBit(file, kSize - 1, 0, true), StoreResult::Stored);
        EXPECT_EQ(StoreBit(file, kSize, 0, true), StoreResult::OutsideFile);
        // Bit 7 is the rightmost one, mask 0x01, so byte 100 goes from 0x64 to 0x65.
        EXPECT_EQ(StoreBit(file, 100, 7, true), StoreResult::Stored);
    }
    device_.reset(); // detached: the backing file holds what reached the device
    std::vector<uint8_t> expected = CountingBytes(kSize);
    expected[kSize - 1] |= 0x80;
    expected[100] |= 0x01;
    EXPECT_EQ(ReadAll(backing_), expected);
}

// Unlike DeviceCalls, it refuses reads from the moment the file is opened, and there is no flag to
// reset.
struct FailingReads {
    static ssize_t Read(int /*fd*/, void* /*buffer*/, std::size_t /*count*/, off_t /*offset*/) {
        errno = EIO;
        return -1;
    }
    static constexpr FileCalls kCalls{&Read, &::pwrite, &::fdatasync};
};

// Both reads are refused, so only the device's size can tell the two offsets apart.
TEST_F(LoopDeviceTest, RefusedReadInsideIsReported) {
    FontImageFile file(device_->Name(), FailingReads::kCalls);
    EXPECT_EQ(StoreBit(file, 5, 0, true), StoreResult::Failed);
    EXPECT_EQ(StoreBit(file, kSize, 0, true), StoreResult::OutsideFile);
}

} // namespace
} // namespace zemlo
