/*
 * Checks the undo history as a list of edits with a position in it. Record adds an edit before the
 * position, NextUndo and NextRedo look at its neighbours without moving it and give null at the
 * ends, and Undone and Redone move it one step.
 */
#include "model/EditHistory.h"

// GoogleTest
#include <gtest/gtest.h>

namespace zemlo {
namespace {

// The offset also serves as the glyph address, so each edit can be recognised by one number.
Edit BitFlip(int32_t offset) {
    return Edit{{ByteChange{offset, 0x80, 0x00, 0x80}}, offset};
}

TEST(EditHistoryTest, UndoWalksBackAndRedoForwardInOrder) {
    EditHistory history;
    EXPECT_EQ(history.NextUndo(), nullptr);
    EXPECT_EQ(history.NextRedo(), nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        history.Record(BitFlip(i));
    }
    ASSERT_NE(history.NextUndo(), nullptr);
    EXPECT_EQ(*history.NextUndo(), BitFlip(2));
    history.Undone();
    history.Undone();
    EXPECT_EQ(*history.NextUndo(), BitFlip(0));
    EXPECT_EQ(*history.NextRedo(), BitFlip(1));
    history.Redone();
    EXPECT_EQ(*history.NextRedo(), BitFlip(2));
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.RedoCount(), 1u);
}

// Both old edits are undone when 7 is recorded, so 7 is the only one left.
TEST(EditHistoryTest, ANewEditDropsWhatCouldHaveBeenRedone) {
    EditHistory history;
    history.Record(BitFlip(0));
    history.Record(BitFlip(1));
    history.Undone();
    history.Undone();
    history.Record(BitFlip(7));
    EXPECT_EQ(history.NextRedo(), nullptr);
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(*history.NextUndo(), BitFlip(7));
}

// A caller looks at the step, writes its bytes and calls Undone or Redone only once the write has
// landed.
TEST(EditHistoryTest, StepsStayUntilTheyLandAndUndoneAtTheEndsChangesNothing) {
    EditHistory history;
    history.Undone(); // nothing to undo
    history.Redone(); // nothing to redo
    EXPECT_EQ(history.UndoCount() + history.RedoCount(), 0u);
    history.Record(BitFlip(3));
    // Asking what to undo does not move: a refused write leaves the step where it was.
    EXPECT_EQ(history.NextUndo(), history.NextUndo());
    EXPECT_EQ(history.UndoCount(), 1u);
    history.Redone(); // nothing undone yet: stays
    EXPECT_EQ(history.UndoCount(), 1u);
}

TEST(EditHistoryTest, HasNoLimit) {
    EditHistory history;
    constexpr int32_t kEdits = 100000;
    for (int32_t i = 0; i < kEdits; ++i) {
        history.Record(BitFlip(i));
    }
    for (int32_t i = kEdits - 1; i >= 0; --i) {
        ASSERT_EQ(history.NextUndo()->glyphAddress, i);
        history.Undone();
    }
    EXPECT_EQ(history.NextUndo(), nullptr);
    // All 100000 edits can be redone at this point, so the null below shows that Clear drops them.
    history.Clear();
    EXPECT_EQ(history.NextRedo(), nullptr);
}

} // namespace
} // namespace zemlo
