// Whether another program changed the open file: what the window's file watcher asks after every
// notice, so that the editor's own writes never count and another program's always do.

#include "support/OutsideChange.h"
#include "model/FontImageFile.h"
#include "support/TempDir.h"

// Std
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// POSIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

using test::AfterAClockTick;
using test::CountingBytes;
using test::TempDir;
using test::WriteFromOutside;

class OutsideChangeTest : public testing::Test {
protected:
    OutsideChangeTest() : name_(dir_.Write("font.bin", CountingBytes(64))), file_(name_) {
        file_.AcknowledgeChanges();
    }

    TempDir dir_;
    std::string name_;
    FontImageFile file_;
};

TEST_F(OutsideChangeTest, OwnEditsAndEditsOutsideTheFileDoNotCount) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(StoreBit(file_, i, i % 8, i % 2 == 0), StoreResult::Stored);
        EXPECT_FALSE(file_.ChangedByOthers()) << "after own edit " << i;
    }
    EXPECT_EQ(StoreBit(file_, 64, 0, true), StoreResult::OutsideFile);
    EXPECT_FALSE(file_.ChangedByOthers());
}

TEST_F(OutsideChangeTest, AnotherProgramsWriteCountsUntilAcknowledged) {
    WriteFromOutside(name_, 3, 0xAA);
    EXPECT_TRUE(file_.ChangedByOthers());
    file_.AcknowledgeChanges();
    EXPECT_FALSE(file_.ChangedByOthers());
}

TEST_F(OutsideChangeTest, AnotherProgramsWriteStillCountsAfterAnOwnEdit) {
    // The other program's change comes first; the editor's edit, right after, must not hide it.
    WriteFromOutside(name_, 3, 0xAA);
    ASSERT_EQ(StoreBit(file_, 10, 0, true), StoreResult::Stored);
    EXPECT_TRUE(file_.ChangedByOthers());
}

TEST_F(OutsideChangeTest, ResizingAndModeChangesCount) {
    AfterAClockTick();
    ASSERT_EQ(::truncate(name_.c_str(), 32), 0);
    EXPECT_TRUE(file_.ChangedByOthers());
    file_.AcknowledgeChanges();
    AfterAClockTick();
    ASSERT_EQ(::chmod(name_.c_str(), 0444), 0);
    EXPECT_TRUE(file_.ChangedByOthers());
}

} // namespace
} // namespace zemlo
