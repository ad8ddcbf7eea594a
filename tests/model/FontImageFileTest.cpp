/*
 * Checks opening, locking, reading and bit-wise writing of a font image file against real files in
 * temporary directories. A typical test writes known bytes, opens them directly as a FontImageFile
 * or through OpenFontFile into an EditorState, acts, and compares the bytes on disk using ReadAll.
 * The lock lives as long as the FontImageFile, so scopes and the order of opening and closing are
 * part of what is tested. Child processes stand in for other users and other lock holders.
 * Parameterized suites run the same expectations over both read styles, pairs of open modes and a
 * table of bit changes.
 */
#include "model/FontImageFile.h"
#include "model/EditorError.h"
#include "model/EditorState.h"
#include "support/TempDir.h"

// Std
#include <optional>
#include <vector>

// POSIX
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::CountingBytes;
using test::ReadAll;
using test::TempDir;

// Reads `count` bytes from `offset` on, as a view does; `announced` says whether the run is
// announced to Seek (one read) or read byte by byte.
std::vector<std::optional<uint8_t>> ReadRun(FontImageFile& file, int32_t offset, int32_t count,
                                            bool announced) {
    // A length of 1 announces no run, so the later ReadByte calls go past what Seek was told
    // about. Callers expect the same bytes either way.
    file.Seek(offset, announced ? count : 1);
    std::vector<std::optional<uint8_t>> bytes;
    for (int32_t i = 0; i < count; ++i) {
        // ReadByte moves the position on by one even where it returns nullopt, so a run that
        // starts before the file still lines up with its bytes.
        bytes.push_back(file.ReadByte());
    }
    return bytes;
}

// Uses a fresh state, so a null FontFile afterwards proves that the failed open left nothing
// behind. The message must repeat the name exactly as it was passed. An exception of another type
// is not caught here and fails the calling test.
void ExpectOpenFails(const std::string& name) {
    EditorState state;
    try {
        OpenFontFile(state, name);
        FAIL() << "opened " << name;
    } catch (const EditorError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + name);
    }
    EXPECT_EQ(state.FontFile, nullptr);
}

// Runs `body` in a child process and returns its exit status (or -1 when it died).
template <typename Body> int InChild(Body body) {
    // The child leaves through _exit, which skips destructors and exit handlers. Its copies of the
    // parent's objects, such as the TempDir, are therefore not cleaned up a second time.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EditorStateTest, StartsEmptyAndFormCreateGivesDefaults) {
    EditorState state;
    EXPECT_EQ(state.FontFile, nullptr);
    EXPECT_EQ(state.GlyphHeight, 0);
    EXPECT_EQ(state.LayoutMode, "");
    SetFormCreateDefaults(state);
    EXPECT_EQ(state.GlyphHeight, 20);
    EXPECT_EQ(state.GlyphWidth, 1);
    EXPECT_EQ(state.LayoutMode, "ORD");
    // The list holds copies of the fields, so a failure shows the wrong value but not which field
    // had it.
    for (const int32_t field :
         {state.PageAddress, state.PointerX, state.PointerY, state.SelectedColumn,
          state.SelectedRow, state.HoverColumn, state.HoverRow, state.PointerAddress,
          state.PointerBit, state.SymbolAddress}) {
        EXPECT_EQ(field, 0);
    }
    EXPECT_EQ(state.FontFile, nullptr);
}

// Root passes the kernel's permission checks whatever the mode bits say, so under root the
// read-only and no-access cases hold only if opening looks at the mode itself.
TEST(OpenFontFileTest, RefusesWhatCannotBeWritten) {
    TempDir dir;
    const std::string readOnly = dir.Write("read-only.bin", CountingBytes(16));
    ::chmod(readOnly.c_str(), 0444);
    const std::string noAccess = dir.Write("no-access.bin", CountingBytes(16));
    ::chmod(noAccess.c_str(), 0000);
    ExpectOpenFails(dir.Path() + "/missing.bin");
    ExpectOpenFails(dir.Path());
    ExpectOpenFails(readOnly);
    ExpectOpenFails(noAccess);
    ExpectOpenFails("");
    // Opening never creates the file.
    EXPECT_NE(::access((dir.Path() + "/missing.bin").c_str(), F_OK), 0);
}

TEST(OpenFontFileTest, OrdinaryUserCannotOpenFileOfAnother) {
    // Only root can switch to another user id, which the child below has to do.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a file owned by another user";
    }
    // The directory is opened to everyone so that the child can reach the file. Otherwise the open
    // would fail on the path and prove nothing about the file. Mode 0644 has a write bit, but for
    // the owner alone.
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string owned = dir.Write("owned.bin", CountingBytes(16));
    ::chmod(owned.c_str(), 0644);
    const int status = InChild([&] {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Status 2 keeps a failed switch apart from 1, a wrongly successful open.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            return 2;
        }
        try {
            FontImageFile file(owned);
            return 1; // opened a file it may not write
        } catch (const EditorError&) {
            return 0;
        }
    });
    EXPECT_EQ(status, 0);
}

TEST(OpenFontFileTest, FailedOpenKeepsThePreviousFileOpenLockedAndItsHistory) {
    TempDir dir;
    const std::string good = dir.Write("good.bin", CountingBytes(16));
    EditorState state;
    OpenFontFile(state, good);
    ASSERT_NE(state.FontFile, nullptr);
    FontImageFile* const held = state.FontFile.get();
    // The numbers describe byte 1 going from 0x01 to 0x81 under mask 0x80, the same change
    // StoreBit makes below. The entry is there to show whether a failed open clears the history.
    state.History.Record(Edit{{ByteChange{1, 0x80, 0x01, 0x81}}, 0});
    EXPECT_THROW(OpenFontFile(state, dir.Path() + "/missing.bin"), EditorError);
    // Comparing the pointer shows that the very same object survived, not an equal one opened
    // anew.
    EXPECT_EQ(state.FontFile.get(), held);
    EXPECT_EQ(state.History.UndoCount(), 1u);
    // Still locked against other holders, and still written by an edit.
    EXPECT_THROW(FontImageFile again(good), EditorError);
    // Bit 0 is the highest bit, so byte 1 becomes 0x01 | 0x80 = 0x81.
    EXPECT_EQ(StoreBit(*state.FontFile, 1, 0, true), StoreResult::Stored);
    EXPECT_EQ(ReadAll(good)[1], 0x81);
}

TEST(OpenFontFileTest, ReopeningTheSameFileUnderAnotherNameKeepsTheLockThroughout) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    const std::string link = dir.Path() + "/link.bin";
    // The link gives one file two names, so comparing names is not enough to recognise the file
    // already open.
    ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
    EditorState state;
    OpenFontFile(state, name);
    state.History.Record(Edit{{ByteChange{1, 0x80, 0x01, 0x81}}, 0});
    OpenFontFile(state, link);
    EXPECT_EQ(state.FontFile->Name(), link);
    EXPECT_EQ(state.History.UndoCount(), 0u); // a new Open, a new history
    // This holder is in the same process, so the lock must also refuse a second open there.
    // Classic fcntl record locks belong to the process and would let it through.
    EXPECT_THROW(FontImageFile other(name), EditorError);
    EXPECT_EQ(StoreBit(*state.FontFile, 0, 0, true), StoreResult::Stored);
    EXPECT_EQ(ReadAll(name)[0], 0x80);
    CloseFontFile(state);
    EXPECT_NO_THROW(FontImageFile after(name));
}

TEST(OpenFontFileTest, ReopeningTheOpenFileAfterItLostWritePermissionIsRefusedAndKeepsIt) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    EditorState state;
    OpenFontFile(state, name);
    FontImageFile* const held = state.FontFile.get();
    // A mode change does not affect a descriptor that is already open, so the held file stays
    // usable while a new open has to be refused.
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    EXPECT_THROW(OpenFontFile(state, name), EditorError);
    EXPECT_EQ(state.FontFile.get(), held);
    EXPECT_THROW(FontImageFile other(name), EditorError);
}

// One pair of opens of the same file: `second` is tried while `first` is still held, and
// secondOpens is the expected outcome.
struct LockCase {
    const char* name;
    OpenMode first;
    OpenMode second;
    bool secondOpens;
};
// Named by its case: the raw bytes gtest would print include padding.
void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyLockTest : public testing::TestWithParam<LockCase> {};

TEST_P(ReadOnlyLockTest, SharedLockKeepsEditorsOutAndLetsViewersIn) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    const LockCase& c = GetParam();
    FontImageFile first(name, c.first);
    if (c.secondOpens) {
        EXPECT_NO_THROW(FontImageFile second(name, c.second));
    } else {
        EXPECT_THROW(FontImageFile second(name, c.second), EditorError);
    }
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadOnlyLockTest,
    testing::Values(LockCase{"ViewerWhileEditing", OpenMode::ReadWrite, OpenMode::ReadOnly, false},
                    LockCase{"EditorWhileViewing", OpenMode::ReadOnly, OpenMode::ReadWrite, false},
                    LockCase{"TwoViewers", OpenMode::ReadOnly, OpenMode::ReadOnly, true}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST(ReadOnlyFileTest, ViewsAFileWithoutWritePermissionAndNeverWritesIt) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
    EXPECT_THROW(FontImageFile editing(name), EditorError);
    FontImageFile file(name, OpenMode::ReadOnly);
    EXPECT_TRUE(file.IsReadOnly());
    file.Seek(5);
    EXPECT_EQ(file.ReadByte(), std::optional<uint8_t>(5));
    // Offset 5 lies inside the file, so the refusal is reported as Failed and not as OutsideFile.
    EXPECT_EQ(StoreBit(file, 5, 0, true), StoreResult::Failed);
    EXPECT_EQ(ReadAll(name), CountingBytes(16));
    EXPECT_TRUE(file.IsSameFile(name, OpenMode::ReadOnly));
    // The mode is part of the comparison: the same path under another mode does not count as the
    // same file.
    EXPECT_FALSE(file.IsSameFile(name, OpenMode::ReadWrite));
}

TEST(StoreBitsTest, ChangesOnlyTheMaskedBits) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", {0xF0, 0x0F});
    FontImageFile file(name);
    // Bits outside the mask are kept and the rest come from the last argument: 0xF0 & ~0x3C =
    // 0xC0, then 0xC0 | 0x0C = 0xCC.
    EXPECT_EQ(StoreBits(file, 0, 0x3C, 0x0C), StoreResult::Stored); // 11110000 -> 11001100
    EXPECT_EQ(StoreBits(file, 1, 0x00, 0xFF), StoreResult::Stored); // no bit: byte as it was
    // The file has two bytes, so offset 2 is the first one outside it.
    EXPECT_EQ(StoreBits(file, 2, 0xFF, 0xFF), StoreResult::OutsideFile);
    EXPECT_EQ(ReadAll(name), (std::vector<uint8_t>{0xCC, 0x0F}));
}

TEST(OpenFontFileTest, ReopeningTheOpenFileSucceeds) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    EditorState state;
    OpenFontFile(state, name);
    // The state's own lock would refuse an independent second open of this file, so reopening has
    // to cope with the lock it already holds.
    OpenFontFile(state, name);
    ASSERT_NE(state.FontFile, nullptr);
    EXPECT_EQ(state.FontFile->Name(), name);
    CloseFontFile(state);
    EXPECT_EQ(state.FontFile, nullptr);
    CloseFontFile(state); // nothing open: nothing happens
}

TEST(OpenFontFileTest, SecondHolderFailsUntilTheFirstCloses) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    EditorState first;
    OpenFontFile(first, name);
    ExpectOpenFails(name);
    // Another process cannot take it either.
    EXPECT_EQ(InChild([&] {
                  try {
                      FontImageFile file(name);
                      return 1;
                  } catch (const EditorError&) {
                      return 0;
                  }
              }),
              0);
    CloseFontFile(first);
    EditorState second;
    EXPECT_NO_THROW(OpenFontFile(second, name));
}

TEST(OpenFontFileTest, FileHeldByAnotherProcessCannotBeOpened) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(16));
    // Two pipes order the processes: the child reports on `ready` once it holds the file, then
    // keeps it until a byte arrives on `release`.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        FontImageFile held(name);
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has the lock; without this wait the open below could come first and
    // succeed.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ExpectOpenFails(name);
    (void)!::write(release[1], &byte, 1);
    // The child ends without running the destructor of `held`, so its lock goes when the kernel
    // closes its descriptors. Waiting for its exit makes sure that has happened before the file is
    // opened again.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_NO_THROW(FontImageFile after(name));
    for (const int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
}

// The parameter is passed to ReadRun as `announced`.
class ReadTest : public testing::TestWithParam<bool> {};

TEST_P(ReadTest, BeforeTheStartReadsNone) {
    TempDir dir;
    FontImageFile file(dir.Write("font.bin", {0xA1, 0xB2, 0xC3}));
    const std::vector<std::optional<uint8_t>> expected{std::nullopt, std::nullopt, std::nullopt,
                                                       0xA1, 0xB2};
    // Offsets -3, -2 and -1 give nothing, then 0 and 1 give the first two bytes.
    EXPECT_EQ(ReadRun(file, -3, 5, GetParam()), expected);
}

TEST_P(ReadTest, PastTheEndReadsNone) {
    TempDir dir;
    FontImageFile file(dir.Write("font.bin", {0xA1, 0xB2, 0xC3, 0xD4}));
    const std::vector<std::optional<uint8_t>> expected{0xC3, 0xD4, std::nullopt, std::nullopt};
    EXPECT_EQ(ReadRun(file, 2, 4, GetParam()), expected);
}

// Signed overflow is undefined in C++, so the wrap expected here cannot come from a plain
// increment of an int32_t.
TEST_P(ReadTest, PositionWrapsPastTheLargestOffset) {
    TempDir dir;
    FontImageFile file(dir.Write("font.bin", CountingBytes(8)));
    // 2147483646, 2147483647, then -2147483648...: never the bytes at the start.
    for (const auto& byte : ReadRun(file, 2147483646, 4, GetParam())) {
        EXPECT_EQ(byte, std::nullopt);
    }
}

TEST_P(ReadTest, ReadsTheFileAgainAfterEverySeek) {
    TempDir dir;
    const std::string name = dir.Write("font.bin", CountingBytes(64));
    FontImageFile file(name);
    EXPECT_EQ(ReadRun(file, 10, 3, GetParam()).back(), 12);
    EXPECT_EQ(StoreBit(file, 12, 0, true), StoreResult::Stored);
    // The same run is read again after the write, so bytes kept from the first read would show up
    // as 12 instead of 140.
    EXPECT_EQ(ReadRun(file, 10, 3, GetParam()).back(), 12 | 0x80);
}

INSTANTIATE_TEST_SUITE_P(ByteByByteAndAnnounced, ReadTest, testing::Bool());

// Bits count from the most significant end: bit 0 is 0x80, bit 4 is 0x08 and bit 7 is 0x01.
struct StoreCase {
    const char* name;
    uint8_t before;
    int32_t bit;
    bool value;
    uint8_t after;
};

class StoreBitTest : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreBitTest, ChangesExactlyOneBitOfOneByte) {
    const StoreCase& c = GetParam();
    TempDir dir;
    std::vector<uint8_t> bytes = CountingBytes(8);
    bytes[5] = c.before;
    const std::string name = dir.Write("font.bin", bytes);
    {
        // The inner scope closes the file before its contents are compared.
        FontImageFile file(name);
        EXPECT_EQ(StoreBit(file, 5, c.bit, c.value), StoreResult::Stored);
    }
    bytes[5] = c.after;
    EXPECT_EQ(ReadAll(name), bytes);
}

// Setting a bit to the value it already has, or naming a bit outside 0 to 7, still returns Stored
// and leaves the byte alone.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreBitTest,
    testing::Values(StoreCase{"SetBit4OnZero", 0x00, 4, true, 0x08},
                    StoreCase{"ClearBit0OnFF", 0xFF, 0, false, 0x7F},
                    StoreCase{"SetBit0", 0x00, 0, true, 0x80},
                    StoreCase{"SetBit7", 0x00, 7, true, 0x01},
                    StoreCase{"SetAlreadySet", 0x10, 3, true, 0x10},
                    StoreCase{"ClearAlreadyClear", 0xEF, 3, false, 0xEF},
                    StoreCase{"BitEightChangesNothing", 0x5A, 8, true, 0x5A},
                    StoreCase{"BitMinusOneChangesNothing", 0x5A, -1, false, 0x5A}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST(StoreBitOutsideTest, NeverWritesNorGrowsTheFile) {
    TempDir dir;
    const std::vector<uint8_t> bytes = CountingBytes(8);
    const std::string name = dir.Write("font.bin", bytes);
    {
        FontImageFile file(name);
        // Offset 8 is the first past the end. The smallest int32_t is written as a subtraction
        // because 2147483648 does not fit in an int.
        for (const int32_t offset : {-1, 8, 9, 1000, -2147483647 - 1, 2147483647}) {
            EXPECT_EQ(StoreBit(file, offset, 0, true), StoreResult::OutsideFile) << offset;
        }
    }
    // Comparing the whole contents catches a grown file as well as a changed byte.
    EXPECT_EQ(ReadAll(name), bytes);
}

// On Linux, /dev/full reads as zeros and refuses each write with a no-space error, which gives a
// write failure without filling a disk.
TEST(StoreBitFaultTest, RefusedWriteOnDevFullIsReported) {
    TempDir dir;
    FontImageFile full(test::FullDevice(dir));
    full.Seek(0);
    EXPECT_EQ(full.ReadByte(), 0);
    // The byte reads as 0, so setting bit 3 is a real change that has to be written.
    EXPECT_EQ(StoreBit(full, 0, 3, true), StoreResult::Failed);
}

} // namespace
} // namespace zemlo
