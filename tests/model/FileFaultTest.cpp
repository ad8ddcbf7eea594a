// The open image when the world around it misbehaves: other programs cutting, replacing or
// holding the file, files past 2 GiB, failing system calls, a killed editor and files that are
// no regular files. In every case no byte but the edited one may change and the file never grows.

#include "model/EditorError.h"
#include "model/EditorState.h"
#include "model/FileCalls.h"
#include "model/FontImageFile.h"
#include "support/TempDir.h"

// Std
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::DeviceNode;
using test::ReadAll;
using test::TempDir;

using ByteRead = std::vector<std::optional<uint8_t>>;

constexpr int32_t kLargest = 2147483647;
constexpr int32_t kSmallest = -2147483647 - 1;
constexpr int64_t kTwoGiB = int64_t{1} << 31;

// Reads `count` bytes from `offset` on as a view does: announced to Seek (one read) or not.
ByteRead ReadRun(FontImageFile& file, int32_t offset, int32_t count, bool announced) {
    file.Seek(offset, announced ? count : 1);
    ByteRead bytes;
    for (int32_t i = 0; i < count; ++i) {
        bytes.push_back(file.ReadByte());
    }
    return bytes;
}

// The bytes after the one edit the tests make: mask 0x80 set in the byte at `at`.
std::vector<uint8_t> WithTopBitSet(std::vector<uint8_t> bytes, std::size_t at) {
    bytes.at(at) |= 0x80;
    return bytes;
}

// A forked child. If the test stops early, the destructor kills and reaps it, so that no
// child outlives its test.
class Child {
public:
    template <typename Body> explicit Child(Body body) : pid_(::fork()) {
        if (pid_ == 0) {
            ::_exit(body());
        }
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid_; }
    int Wait() {
        if (pid_ < 0) {
            return -1; // fork failed: counts as a child that did not exit
        }
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status_;
    }
    // The exit code, or -1 when the child died of a signal.
    int ExitCode() {
        const int status = Wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_;
    int status_ = 0;
    bool reaped_ = false;
};

// --- Another program cuts the open file -----------------------------------------------------

class TruncatedFileTest : public testing::TestWithParam<off_t> {};

TEST_P(TruncatedFileTest, ReadsNoneAndEditsNothingPastTheNewEnd) {
    const off_t newSize = GetParam();
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(64);
    const std::string name = dir.Write("font.bin", bytes);
    FontImageFile file(name);
    ASSERT_EQ(ReadRun(file, 0, 64, true).back(), 63);
    // truncate(2) by name, as any other program would.
    ASSERT_EQ(::truncate(name.c_str(), newSize), 0);

    for (const bool announced : {true, false}) {
        const ByteRead run = ReadRun(file, 0, 64, announced);
        for (int32_t i = 0; i < 64; ++i) {
            const std::optional<uint8_t> expected =
                i < newSize ? std::optional<uint8_t>(bytes[i]) : std::nullopt;
            EXPECT_EQ(run[i], expected) << "offset " << i << (announced ? " in a run" : "");
        }
    }
    std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + newSize);
    for (int32_t offset = 0; offset < 64; ++offset) {
        EXPECT_EQ(StoreBit(file, offset, 0, true),
                  offset < newSize ? StoreResult::Stored : StoreResult::OutsideFile)
            << "offset " << offset;
        if (offset < newSize) {
            expected[offset] |= 0x80;
        }
    }
    EXPECT_EQ(ReadAll(name), expected); // the cut file, never grown back
}

INSTANTIATE_TEST_SUITE_P(NewSize, TruncatedFileTest, testing::Values(0, 1, 17, 63));

// --- Another program cuts the file while a bit is edited ---------------------------------------

// Where in the edit the other program's cut falls; the seam does it there, so every ordering
// of the race is tried (bench/adversary/truncation_race measures how often each happens).
enum class CutMoment { AfterRead, BeforeWrite, AfterWrite };

struct CuttingCalls {
    static inline CutMoment moment = CutMoment::AfterRead;
    static inline off_t cutTo = 0;
    static inline std::string name;

    static void Cut() { EXPECT_EQ(::truncate(name.c_str(), cutTo), 0); }
    static ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset) {
        const ssize_t n = ::pread(fd, buffer, count, offset);
        if (moment == CutMoment::AfterRead) {
            Cut();
        }
        return n;
    }
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset) {
        if (moment == CutMoment::BeforeWrite) {
            Cut();
        }
        const ssize_t n = ::pwrite(fd, buffer, count, offset);
        if (moment == CutMoment::AfterWrite) {
            Cut();
        }
        return n;
    }
    static constexpr FileCalls kCalls{&Read, &Write, &::fdatasync};
};

struct CutCase {
    const char* name;
    CutMoment moment;
    off_t cutTo;
    StoreResult result;
    off_t sizeAfter; // the file's length once the edit returns
    bool edited;     // the edited byte is in the file
    friend void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }
};

class CutDuringEditTest : public testing::TestWithParam<CutCase> {};

// The edit is at offset 40 of a 64-byte file.
TEST_P(CutDuringEditTest, NeverLeavesTheEditedByteInAGrownFile) {
    const CutCase& c = GetParam();
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(64);
    CuttingCalls::name = dir.Write("font.bin", bytes);
    CuttingCalls::moment = c.moment;
    CuttingCalls::cutTo = c.cutTo;
    FontImageFile file(CuttingCalls::name, CuttingCalls::kCalls);

    EXPECT_EQ(StoreBit(file, 40, 0, true), c.result);
    const std::vector<uint8_t> after = ReadAll(CuttingCalls::name);
    ASSERT_EQ(static_cast<off_t>(after.size()), c.sizeAfter);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Up to the cut the bytes are the file's; between the cut and the offset only zeros
        // (the hole the write made before the byte was taken back).
        const uint8_t expected = static_cast<off_t>(i) < c.cutTo ? bytes[i] : 0;
        EXPECT_EQ(after[i], i == 40 && c.edited ? (bytes[i] | 0x80) : expected) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CutDuringEditTest,
    testing::Values(
        // Cut before the size check: nothing is written, as for any byte outside the file.
        CutCase{"AfterReadBelowTheByte", CutMoment::AfterRead, 10, StoreResult::OutsideFile, 10,
                false},
        CutCase{"AfterReadAtTheByte", CutMoment::AfterRead, 40, StoreResult::OutsideFile, 40,
                false},
        CutCase{"AfterReadPastTheByte", CutMoment::AfterRead, 50, StoreResult::Stored, 50, true},
        // Cut between the check and the write: the write grows the file to 41 bytes; the byte
        // is taken back and the edit reported. The zeros from 10 to 40 stay: Linux cannot tell
        // where the other program cut.
        CutCase{"BeforeWriteBelowTheByte", CutMoment::BeforeWrite, 10, StoreResult::Failed, 40,
                false},
        CutCase{"BeforeWriteAtTheByte", CutMoment::BeforeWrite, 40, StoreResult::Failed, 40, false},
        // Cut to just past the byte: indistinguishable from a grown file, so the byte the other
        // program kept is taken back too.
        CutCase{"BeforeWriteJustPastTheByte", CutMoment::BeforeWrite, 41, StoreResult::Failed, 40,
                false},
        CutCase{"BeforeWritePastTheByte", CutMoment::BeforeWrite, 50, StoreResult::Stored, 50,
                true},
        // Cut right after the write: the byte went with the cut.
        CutCase{"AfterWriteBelowTheByte", CutMoment::AfterWrite, 10, StoreResult::OutsideFile, 10,
                false},
        CutCase{"AfterWritePastTheByte", CutMoment::AfterWrite, 50, StoreResult::Stored, 50, true}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// --- Another program replaces or deletes the name -------------------------------------------

TEST(ReplacedFileTest, EditsKeepGoingToTheOpenedFile) {
    TempDir dir;
    const std::vector<uint8_t> original = CountingBytes(32);
    const std::string name = dir.Write("font.bin", original);
    const std::string kept = dir.Path() + "/kept.bin";
    ASSERT_EQ(::link(name.c_str(), kept.c_str()), 0); // a second name for the opened file
    FontImageFile file(name);

    // Saving by writing a new file and renaming it over the old name, as many tools do.
    const std::vector<uint8_t> replacement(48, 0x11);
    ASSERT_EQ(::rename(dir.Write("fresh.bin", replacement).c_str(), name.c_str()), 0);

    EXPECT_EQ(ReadRun(file, 30, 4, true), (ByteRead{30, 31, std::nullopt, std::nullopt}));
    EXPECT_EQ(StoreBit(file, 5, 0, true), StoreResult::Stored);
    // Inside the new file but outside the opened one.
    EXPECT_EQ(StoreBit(file, 40, 0, true), StoreResult::OutsideFile);
    EXPECT_EQ(ReadAll(name), replacement);
    EXPECT_EQ(ReadAll(kept), WithTopBitSet(original, 5));
}

TEST(ReplacedFileTest, DeletedNameIsNeverCreatedAgain) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    FontImageFile file(name);
    ASSERT_EQ(::unlink(name.c_str()), 0);
    EXPECT_EQ(StoreBit(file, 5, 0, true), StoreResult::Stored); // into the nameless file
    EXPECT_EQ(ReadRun(file, 5, 1, false), (ByteRead{5 | 0x80}));
    EXPECT_NE(::access(name.c_str(), F_OK), 0);
}

// --- A second editor -----------------------------------------------------------------------

struct SpellingCase {
    const char* name;
    std::function<std::string(const TempDir&, const std::string&)> spell;
    friend void PrintTo(const SpellingCase& c, std::ostream* out) { *out << c.name; }
};

class SecondEditorTest : public testing::TestWithParam<SpellingCase> {};

// The other instance tries to open the file under some name; 0 when it is refused with the
// open error, 1 when it got the file, 2 for any other outcome.
int OpenInAnotherProcess(const std::string& name) {
    Child other([&] {
        EditorState state;
        try {
            OpenFontFile(state, name);
            return 1;
        } catch (const EditorError& error) {
            return std::string(error.what()) == "Cannot open file " + name ? 0 : 2;
        }
    });
    return other.ExitCode();
}

TEST_P(SecondEditorTest, CannotOpenTheFileUnderAnyName) {
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(16);
    const std::string name = dir.Write("font.bin", bytes);
    const std::string spelled = GetParam().spell(dir, name);
    EditorState first;
    OpenFontFile(first, name);

    EXPECT_EQ(OpenInAnotherProcess(spelled), 0) << spelled;
    // The first editor goes on editing as if nothing had happened.
    EXPECT_EQ(StoreBit(*first.FontFile, 3, 0, true), StoreResult::Stored);
    CloseFontFile(first);
    EXPECT_EQ(ReadAll(name), WithTopBitSet(bytes, 3));
    // Refused because the file was held, not because of the name.
    EXPECT_EQ(OpenInAnotherProcess(spelled), 1) << spelled;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SecondEditorTest,
    testing::Values(
        SpellingCase{"SameName", [](const TempDir&, const std::string& name) { return name; }},
        SpellingCase{"HardLink",
                     [](const TempDir& dir, const std::string& name) {
                         const std::string other = dir.Path() + "/link.bin";
                         EXPECT_EQ(::link(name.c_str(), other.c_str()), 0);
                         return other;
                     }},
        SpellingCase{"SymbolicLink",
                     [](const TempDir& dir, const std::string& name) {
                         const std::string other = dir.Path() + "/symlink.bin";
                         EXPECT_EQ(::symlink(name.c_str(), other.c_str()), 0);
                         return other;
                     }},
        SpellingCase{"DotInPath", [](const TempDir& dir,
                                     const std::string&) { return dir.Path() + "/./font.bin"; }}),
    [](const testing::TestParamInfo<SpellingCase>& info) { return std::string(info.param.name); });

// --- A sparse file past 2 GiB --------------------------------------------------------------

// Marks the last bytes a signed offset reaches, the first ones it cannot reach and the start,
// so that a wrong wrap shows as a foreign byte. Everything else reads as 0.
class HugeFileTest : public testing::Test {
protected:
    static constexpr int64_t kSize = kTwoGiB + 4096;

    void SetUp() override {
        name_ = dir_.Path() + "/huge.bin";
        const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        for (int i = 0; i < 8; ++i) {
            Put(fd, kTwoGiB - 8 + i, static_cast<uint8_t>(0xA0 + i));
            Put(fd, kTwoGiB + i, static_cast<uint8_t>(0xB0 + i));
            Put(fd, i, static_cast<uint8_t>(0xC0 + i));
        }
        ::close(fd);
    }

    static void Put(int fd, int64_t offset, uint8_t value) {
        ASSERT_EQ(::pwrite(fd, &value, 1, static_cast<off_t>(offset)), 1);
    }

    // What the file holds at `offset` as the setup left it (before any edit).
    static uint8_t Initial(int64_t offset) {
        if (offset >= kTwoGiB - 8 && offset < kTwoGiB) {
            return static_cast<uint8_t>(0xA0 + (offset - (kTwoGiB - 8)));
        }
        if (offset >= kTwoGiB && offset < kTwoGiB + 8) {
            return static_cast<uint8_t>(0xB0 + (offset - kTwoGiB));
        }
        if (offset >= 0 && offset < 8) {
            return static_cast<uint8_t>(0xC0 + offset);
        }
        return 0;
    }

    // The bytes now on disk in [from, from + count), read past the editor.
    [[nodiscard]] std::vector<uint8_t> OnDisk(int64_t from, int64_t count) const {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
        const int fd = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(from)), count);
        ::close(fd);
        return bytes;
    }

    TempDir dir_;
    std::string name_;
};

struct HugeRunCase {
    const char* name;
    int32_t offset;
    int32_t count;
    friend void PrintTo(const HugeRunCase& c, std::ostream* out) { *out << c.name; }
};

class HugeFileRunTest : public HugeFileTest, public testing::WithParamInterface<HugeRunCase> {};

TEST_P(HugeFileRunTest, ReadsUpToTheLargestOffsetAndNothingAfterTheWrap) {
    const HugeRunCase& c = GetParam();
    FontImageFile file(name_);
    // Offset by offset, with the wrap: a negative offset reads none, a byte at 2 GiB or beyond
    // can never be named.
    ByteRead expected;
    for (int32_t i = 0; i < c.count; ++i) {
        const auto offset = static_cast<int32_t>(static_cast<uint32_t>(c.offset) + i);
        expected.push_back(offset < 0 ? std::nullopt : std::optional<uint8_t>(Initial(offset)));
    }
    EXPECT_EQ(ReadRun(file, c.offset, c.count, true), expected);
    EXPECT_EQ(ReadRun(file, c.offset, c.count, false), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HugeFileRunTest,
    testing::Values(HugeRunCase{"AcrossTheWrap", kLargest - 3, 8},
                    HugeRunCase{"LastByteThenWrap", kLargest, 2},
                    HugeRunCase{"LongestRunEndingAtTheLastByte",
                                kLargest - FontImageFile::kMaxRun + 1, FontImageFile::kMaxRun},
                    HugeRunCase{"LongestRunAcrossTheWrap", kLargest - 100, FontImageFile::kMaxRun},
                    HugeRunCase{"MostNegative", kSmallest, 4},
                    HugeRunCase{"BeforeTheStart", -4, 8}),
    [](const testing::TestParamInfo<HugeRunCase>& info) { return std::string(info.param.name); });

TEST_F(HugeFileTest, EditsTheLastReachableByteAndNothingBeyond) {
    {
        FontImageFile file(name_);
        EXPECT_EQ(StoreBit(file, kLargest, 1, true), StoreResult::Stored);      // 0xA7 -> 0xE7
        EXPECT_EQ(StoreBit(file, kLargest - 1, 0, false), StoreResult::Stored); // 0xA6 -> 0x26
        // One past the largest offset is the most negative one: outside the file.
        EXPECT_EQ(StoreBit(file, kSmallest, 0, true), StoreResult::OutsideFile);
        EXPECT_EQ(StoreBit(file, -1, 0, true), StoreResult::OutsideFile);
    }
    struct stat info {};
    ASSERT_EQ(::stat(name_.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, kSize);

    const int64_t around = kTwoGiB - 4096;
    std::vector<uint8_t> expected;
    for (int64_t offset = around; offset < kSize; ++offset) {
        expected.push_back(Initial(offset));
    }
    expected[static_cast<std::size_t>(kLargest - around)] = 0xE7;
    expected[static_cast<std::size_t>(kLargest - 1 - around)] = 0x26;
    EXPECT_EQ(OnDisk(around, kSize - around), expected);

    std::vector<uint8_t> start;
    for (int64_t offset = 0; offset < 4096; ++offset) {
        start.push_back(Initial(offset));
    }
    EXPECT_EQ(OnDisk(0, 4096), start);
}

// --- Failing system calls ------------------------------------------------------------------

enum class Fault {
    None,
    Fails,            // EIO on every call
    InterruptedOnce,  // EINTR on the first call, then as usual
    OneBytePerCall,   // short transfers
    TransfersNothing, // returns 0
};

// A seam whose reads, writes and flushes fail the way the test says.
struct FaultyCalls {
    static inline Fault read = Fault::None;
    static inline Fault write = Fault::None;
    static inline bool syncFails = false;
    static inline int interruptions = 0;

    // Applies the fault to one call: false and errno set when the call is to fail.
    static bool Pass(Fault fault, std::size_t& count, ssize_t& result) {
        switch (fault) {
        case Fault::None:
            return true;
        case Fault::Fails:
            errno = EIO;
            result = -1;
            return false;
        case Fault::InterruptedOnce:
            if (interruptions++ == 0) {
                errno = EINTR;
                result = -1;
                return false;
            }
            return true;
        case Fault::OneBytePerCall:
            count = std::min<std::size_t>(count, 1);
            return true;
        case Fault::TransfersNothing:
            result = 0;
            return false;
        }
        return true;
    }
    static ssize_t Read(int fd, void* buffer, std::size_t count, off_t offset) {
        ssize_t result = 0;
        return Pass(read, count, result) ? ::pread(fd, buffer, count, offset) : result;
    }
    static ssize_t Write(int fd, const void* buffer, std::size_t count, off_t offset) {
        ssize_t result = 0;
        return Pass(write, count, result) ? ::pwrite(fd, buffer, count, offset) : result;
    }
    static int Sync(int fd) {
        if (syncFails) {
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    }
    static constexpr FileCalls kCalls{&Read, &Write, &Sync};
};

struct FaultCase {
    const char* name;
    Fault read;
    Fault write;
    bool syncFails;
    StoreResult result;
    bool byteWritten; // the byte reached the file (a failed flush comes after the write)
    bool readable;    // reads give the file's bytes
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class SystemCallFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override {
        FaultyCalls::read = FaultyCalls::write = Fault::None;
        FaultyCalls::syncFails = false;
        FaultyCalls::interruptions = 0;
    }
};

TEST_P(SystemCallFaultTest, EditIsReportedExactlyWhenItFailed) {
    const FaultCase& c = GetParam();
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(16);
    const std::string name = dir.Write("font.bin", bytes);
    FontImageFile file(name, FaultyCalls::kCalls);
    FaultyCalls::read = c.read;
    FaultyCalls::write = c.write;
    FaultyCalls::syncFails = c.syncFails;

    EXPECT_EQ(StoreBit(file, 9, 0, true), c.result);
    const std::vector<uint8_t> after = c.byteWritten ? WithTopBitSet(bytes, 9) : bytes;
    EXPECT_EQ(ReadAll(name), after);

    FaultyCalls::interruptions = 0;
    ByteRead expected(16, std::nullopt);
    if (c.readable) {
        expected.assign(after.begin(), after.end());
    }
    EXPECT_EQ(ReadRun(file, 0, 16, true), expected);
    EXPECT_EQ(ReadRun(file, 0, 16, false), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Seam, SystemCallFaultTest,
    testing::Values(
        FaultCase{"ReadFails", Fault::Fails, Fault::None, false, StoreResult::Failed, false, false},
        FaultCase{"ReadGivesNothing", Fault::TransfersNothing, Fault::None, false,
                  StoreResult::Failed, false, false},
        FaultCase{"ReadInterrupted", Fault::InterruptedOnce, Fault::None, false,
                  StoreResult::Stored, true, true},
        FaultCase{"ShortReads", Fault::OneBytePerCall, Fault::None, false, StoreResult::Stored,
                  true, true},
        FaultCase{"WriteFails", Fault::None, Fault::Fails, false, StoreResult::Failed, false, true},
        FaultCase{"WriteWritesNothing", Fault::None, Fault::TransfersNothing, false,
                  StoreResult::Failed, false, true},
        FaultCase{"WriteInterrupted", Fault::None, Fault::InterruptedOnce, false,
                  StoreResult::Stored, true, true},
        FaultCase{"FlushFails", Fault::None, Fault::None, true, StoreResult::Failed, true, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// --- A killed editor -----------------------------------------------------------------------

TEST(KilledEditorTest, EditIsOnDiskOnceStoreBitReturns) {
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(16);
    const std::string name = dir.Write("font.bin", bytes);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    Child editor([&] {
        ::close(report[0]);
        char result = 'E';
        try {
            FontImageFile file(name);
            result = StoreBit(file, 9, 0, true) == StoreResult::Stored ? 'S' : 'F';
            (void)!::write(report[1], &result, 1);
            for (;;) {
                ::pause(); // killed here with the file open: no close, no exit handlers
            }
        } catch (const EditorError&) {
            (void)!::write(report[1], &result, 1);
        }
        return 1;
    });
    ::close(report[1]);
    char result = 0;
    ASSERT_EQ(::read(report[0], &result, 1), 1);
    ::close(report[0]);
    ASSERT_EQ(::kill(editor.Pid(), SIGKILL), 0);
    const int status = editor.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(result, 'S');
    EXPECT_EQ(ReadAll(name), WithTopBitSet(bytes, 9));
    // The lock died with the editor.
    EXPECT_NO_THROW(FontImageFile again(name));
}

// --- Files that are no regular files -------------------------------------------------------

const char* Describe(StoreResult result) {
    switch (result) {
    case StoreResult::Stored:
        return "Stored";
    case StoreResult::OutsideFile:
        return "OutsideFile";
    case StoreResult::Failed:
        return "Failed";
    }
    return "?";
}

// What opening, reading and editing the file gave, in words; run in a child so that a hang
// ends as a failure (the alarm) instead of stopping the whole test program.
std::string TryTheFile(const std::string& name) {
    int report[2];
    if (::pipe(report) != 0) {
        return "no pipe";
    }
    Child attempt([&] {
        ::close(report[0]);
        ::alarm(60);
        std::string outcome;
        EditorState state;
        try {
            OpenFontFile(state, name);
            bool blank = true;
            for (const bool announced : {true, false}) {
                for (const auto& byte : ReadRun(*state.FontFile, 0, 4, announced)) {
                    blank = blank && byte.value_or(0) == 0;
                }
            }
            outcome = blank ? "blank" : "not blank";
            outcome += std::string(", ") + Describe(StoreBit(*state.FontFile, 0, 0, true));
            outcome += std::string(", ") + Describe(StoreBit(*state.FontFile, 1, 3, false));
            // Nor may an edit have gone into a FIFO, where a reader would receive it.
            struct stat info {};
            if (::stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
                const int reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                char byte = 0;
                if (reader < 0 || ::read(reader, &byte, 1) != -1 || errno != EAGAIN) {
                    outcome += ", data in the FIFO";
                }
                ::close(reader);
            }
        } catch (const EditorError& error) {
            outcome = error.what();
        }
        (void)!::write(report[1], outcome.data(), outcome.size());
        return 0;
    });
    ::close(report[1]);
    std::string outcome;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) {
        outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report[0]);
    if (attempt.ExitCode() != 0) {
        outcome += " (the attempt did not finish)";
    }
    return outcome;
}

struct SpecialCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    // What the attempt gives when the file opens; none: it must not open. The open error is
    // always an acceptable answer otherwise (a container may forbid a device, say).
    const char* opened;
    friend void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.name; }
};

class SpecialFileTest : public testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialFileTest, NeitherHangsNorStoresAnEdit) {
    TempDir dir;
    const std::string name = GetParam().make(dir);
    const std::string outcome = TryTheFile(name);
    const std::string refused = "Cannot open file " + name;
    if (GetParam().opened == nullptr) {
        EXPECT_EQ(outcome, refused);
    } else if (outcome != refused) {
        EXPECT_EQ(outcome, GetParam().opened) << name;
    }
}

// Reads from a FIFO and /dev/null give none, so an edit there is outside the file. /dev/zero
// and /dev/full read as zeros, and the edit cannot land: /dev/full refuses the write, /dev/zero
// swallows it and cannot flush it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFileTest,
    testing::Values(
        SpecialCase{"Fifo",
                    [](const TempDir& dir) {
                        const std::string path = dir.Path() + "/font.fifo";
                        EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
                        return path;
                    },
                    "blank, OutsideFile, OutsideFile"},
        SpecialCase{"Directory",
                    [](const TempDir& dir) {
                        const std::string path = dir.Path() + "/folder";
                        EXPECT_EQ(::mkdir(path.c_str(), 0777), 0);
                        return path;
                    },
                    nullptr},
        SpecialCase{"DevNull",
                    [](const TempDir& dir) { return DeviceNode(dir, "null", 3, "/dev/null"); },
                    "blank, OutsideFile, OutsideFile"},
        SpecialCase{"DevZero",
                    [](const TempDir& dir) { return DeviceNode(dir, "zero", 5, "/dev/zero"); },
                    "blank, Failed, Failed"},
        SpecialCase{"DevFull",
                    [](const TempDir& dir) { return DeviceNode(dir, "full", 7, "/dev/full"); },
                    "blank, Failed, Failed"}),
    [](const testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zemlo
