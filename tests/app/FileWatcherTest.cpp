// Another program changes, cuts, deletes or replaces the open file: the window shows the file
// again, or warns once where edits now go; the editor's own edits never count as a change.
#include "FormFixture.h"
#include "support/OutsideChange.h"

// Std
#include <algorithm>
#include <chrono>
#include <thread>

// POSIX
#include <fcntl.h>
#include <unistd.h>

namespace zemlo::test {
namespace {

constexpr off_t kStartPage = 0x00060F00;

class FileWatcherTest : public FormTest {
protected:
    void SetUp() override {
        name = MakeImage();
        Open(name);
    }

    // Lets the watcher's notices arrive; true once `done` holds.
    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 2000); }
    int Count(const char* entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), std::string(entry)));
    }

    std::string name;
};

TEST_F(FileWatcherTest, ChangedBytesShowInAllThreeViews) {
    ASSERT_EQ(EditorPixel(3, 3), kWhite); // byte 00060F00 is 0
    ASSERT_EQ(PreviewPixel(0, 0), kWhite);
    ASSERT_EQ(MemoryPixel(0, 0), kWhite);
    WriteFromOutside(name, kStartPage, 0xFF);
    EXPECT_TRUE(WaitFor([&] { return EditorPixel(3, 3) == kBlack; }));
    EXPECT_EQ(EditorPixel(7 * 8 + 3, 3), kBlack);
    EXPECT_EQ(PreviewPixel(0, 0), kBlack);
    EXPECT_EQ(MemoryPixel(0, 0), kBlack); // the page starts at the same byte
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(FileWatcherTest, CutFileShowsBlankPastItsNewEnd) {
    const off_t cut = kStartPage + 5; // rows 0-4 stay, rows 5-19 leave the file
    ASSERT_EQ(EditorPixel(0 * 8 + 7 * 8 + 3, 1 * 8 + 3), kBlack); // byte 01: lowest bit
    ASSERT_EQ(EditorPixel(7 * 8 + 3, 7 * 8 + 3), kBlack);         // byte 07: lowest bit
    AfterAClockTick();
    ASSERT_EQ(::truncate(name.c_str(), cut), 0);
    EXPECT_TRUE(WaitFor([&] { return EditorPixel(7 * 8 + 3, 7 * 8 + 3) == kWhite; }));
    EXPECT_EQ(EditorPixel(7 * 8 + 3, 1 * 8 + 3), kBlack);
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(FileWatcherTest, OwnEditsRedrawNothingMore) {
    ClickAt(form->Image3, {3, 3});
    ClickAt(form->Image3, {11, 11});
    log.clear();
    QTest::qWait(300); // the notices of both writes arrive and are recognised as the editor's
    EXPECT_EQ(log, Log{});
    // The clicked cell keeps the outline the click gave it; a redraw would have drawn the grid.
    EXPECT_EQ(EditorPixel(7, 3), kSilver);
    // A change by another program right after is still seen.
    WriteFromOutside(name, kStartPage + 19, 0xFF);
    EXPECT_TRUE(WaitFor([&] { return EditorPixel(3, 19 * 8 + 3) == kBlack; }));
}

TEST_F(FileWatcherTest, DeletedFileWarnsOnceAndEditsGoOn) {
    ASSERT_EQ(::unlink(name.c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return !dialogs.warnings.empty(); }));
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0],
              name + " was deleted by another program: edits now go to a file without a name, "
                     "which is lost when it is closed");
    // Editing goes on in the open file, and nothing warns again.
    ClickAt(form->Image3, {3, 3});
    EXPECT_EQ(EditorPixel(3, 3), kBlack);
    EXPECT_TRUE(dialogs.errors.empty());
    QTest::qWait(200);
    EXPECT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_NE(::access(name.c_str(), F_OK), 0); // never created again
}

TEST_F(FileWatcherTest, NameReplacedByAnotherFileWarnsOnce) {
    const std::string fresh = dir.Write("fresh.bin", std::vector<uint8_t>(64, 0x11));
    ASSERT_EQ(::rename(fresh.c_str(), name.c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return !dialogs.warnings.empty(); }));
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0],
              name + " was replaced by another program, and the name now points at another "
                     "file: edits now go to a file without a name, which is lost when it is "
                     "closed");
    QTest::qWait(200);
    EXPECT_EQ(dialogs.warnings.size(), 1u);
}

TEST_F(FileWatcherTest, NameMovedAwayWarnsWhereTheFileWent) {
    ASSERT_EQ(::rename(name.c_str(), (name + ".moved").c_str()), 0);
    EXPECT_TRUE(WaitFor([&] { return !dialogs.warnings.empty(); }));
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0],
              name + " was moved or renamed by another program: edits still go to the file that "
                     "was open, which no longer has this name");
}

TEST_F(FileWatcherTest, WatchesTheNewFileAfterAnotherOpen) {
    const std::string second = MakeImage();
    Open(second);
    ASSERT_EQ(::unlink(name.c_str()), 0); // the first file: no longer open, no warning
    WriteFromOutside(second, kStartPage, 0xFF);
    EXPECT_TRUE(WaitFor([&] { return EditorPixel(3, 3) == kBlack; }));
    QTest::qWait(200);
    EXPECT_TRUE(dialogs.warnings.empty());
}

} // namespace
} // namespace zemlo::test
