/*
 * Drives the width group, the height group, the custom height field and the subtitle box, and
 * checks the state, texts, placements and order of redraws that follow. SetUp opens an image
 * before each test, and the tests then share the form, its state, the scripted dialogs and a log
 * of the steps run. A height change recomputes the glyph address and then runs "Set", while a
 * width change just redraws the preview and the editor. Ticking the subtitle box goes through both
 * groups, so its log depends on what was selected before.
 */
#include "FormFixture.h"

#include "controls/GlyphFormat.h"

namespace zemlo::test {
namespace {

constexpr int32_t kStartPage = 0x00060F00;
constexpr int kCustom = 4;

class GlyphFormatTest : public FormTest {
protected:
    void SetUp() override { Open(MakeImage()); }

    // Types a custom height and applies it with Enter.
    void EnterHeight(const QString& text) {
        Type(form->Edit2, text);
        // Cleared after the typing, so that the log holds just what Enter causes.
        log.clear();
        QTest::keyClick(form->Edit2, Qt::Key_Return);
    }
};

TEST_F(GlyphFormatTest, WidthRedrawsTheGlyphViewsOnly) {
    Choose(form->RadioGroup1, 2);
    EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor"}));
    EXPECT_EQ(state.GlyphWidth, 3);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    // The editor stays centred on (132, 280): three byte columns of 64 give 192, 20 rows of 8 give
    // 160, hence left 36 and top 200.
    EXPECT_EQ(Place(*form->Image3), QRect(132 - 96, 200, 192, 160));
    Choose(form->RadioGroup1, 2); // the selected item again: nothing runs
    EXPECT_TRUE(log.empty());
}

TEST_F(GlyphFormatTest, PresetHeightsRedrawAllThree) {
    // Indexed by the item's position in the group, not by the order of the loop below.
    const std::vector<int32_t> heights{19, 20, 24, 34};
    // Item 1 comes last because 20 is the height at the start: chosen first, it would be the
    // selected item again and run nothing.
    for (int item : {0, 2, 3, 1}) {
        Choose(form->RadioGroup2, item);
        EXPECT_EQ(state.GlyphHeight, heights[static_cast<std::size_t>(item)]);
        EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
        EXPECT_FALSE(form->Edit2->isEnabled());
        // The memory view stacks six strips, each one glyph height tall.
        EXPECT_EQ(form->Image1->Height(), 6 * state.GlyphHeight);
    }
}

TEST_F(GlyphFormatTest, CustomHeightsAtAndBeyondTheLimits) {
    struct Case {
        QString typed;
        int32_t height;
        bool warned;
    };
    // 6 and 42 are themselves accepted. "$FFFFFFFF" is a valid integer, but as 32 bits it is -1,
    // so it gets the range warning and not a conversion error. " 0x1e" shows that a leading blank
    // and the 0x prefix are taken.
    const std::vector<Case> cases{{"6", 6, false},  {"42", 42, false},       {"5", 26, true},
                                  {"43", 26, true}, {"$FFFFFFFF", 26, true}, {" 0x1e", 30, false}};
    Choose(form->RadioGroup2, kCustom);
    ASSERT_EQ(state.GlyphHeight, 26); // the initial text
    EXPECT_TRUE(form->Edit2->isEnabled());
    for (const Case& c : cases) {
        dialogs.warnings.clear();
        EnterHeight(c.typed);
        EXPECT_EQ(state.GlyphHeight, c.height) << c.typed.toStdString();
        if (c.warned) {
            // The line break is line feed, then carriage return. The second escape ends at "M",
            // which is no hexadecimal digit; a letter from A to F there would be drawn into it.
            EXPECT_EQ(dialogs.warnings,
                      std::vector<std::string>{"Value " + c.typed.toStdString() +
                                               " is invalid.\x0A\x0DMust be between 6 and 42."});
            EXPECT_EQ(Text(form->Edit2), "26");
            // A warned value does not end the handler: 26 takes its place and the usual redraw
            // follows.
            EXPECT_EQ(log, (Log{"Warning", "Set", "ShowPreview", "ShowEditor"}));
        } else {
            EXPECT_TRUE(dialogs.warnings.empty());
            EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
        }
    }
}

TEST_F(GlyphFormatTest, ReclickingCustomChangesNothingWhileEnterApplies) {
    Choose(form->RadioGroup2, kCustom);
    Type(form->Edit2, QStringLiteral("30"));
    // Custom is already selected, so the typed 30 is not read; Enter is what applies it.
    Choose(form->RadioGroup2, kCustom);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(state.GlyphHeight, 26);
    EnterHeight(QStringLiteral("30"));
    EXPECT_EQ(state.GlyphHeight, 30);
    EXPECT_EQ(Text(form->Edit2), "30"); // the key went on to the field untouched
}

TEST_F(GlyphFormatTest, TextThatIsNoIntegerEndsTheHandler) {
    Choose(form->RadioGroup2, kCustom);
    // Kept to show that the conversion fails before the glyph address is recomputed.
    const int32_t symbol = state.SymbolAddress;
    EnterHeight(QStringLiteral("2 6"));
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'2 6' is not a valid integer value."});
    // After the box the views are drawn again from the state the handler left.
    EXPECT_EQ(log, (Log{"Error", "ShowPreview", "ShowEditor", "MemoryView"}));
    EXPECT_EQ(state.GlyphHeight, 26);
    EXPECT_EQ(state.SymbolAddress, symbol);
    EXPECT_TRUE(form->Edit2->isEnabled());
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
}

TEST_F(GlyphFormatTest, HeightChangeUsesTheStoredPageNotTheTypedOne) {
    ClickAt(form->Image1, {8, 0}); // strip (1, 0)
    // This changes the text alone; the stored page stays at kStartPage until "Set" runs.
    form->Edit1->setText(QStringLiteral("00001000"));
    Choose(form->RadioGroup2, 0); // 19
    // Strip (1, 0) has index 6 * 1 + 0, so the glyph lies 6 * 19 = 114 bytes after the stored
    // page. Running "Set" before this sum would give 0x1000 + 114.
    EXPECT_EQ(state.SymbolAddress, kStartPage + 6 * 19);
    EXPECT_EQ(state.PageAddress, 0x1000); // its "Set" then moved the view to the typed page
}

TEST_F(GlyphFormatTest, SubTitleFromTheStartDrawsTwiceAndEndsInSub) {
    Tick();
    // The first round comes from the height group moving to Custom with the old text "26", the
    // second from the "36" written afterwards. The width is already 8, so it adds no round of its
    // own.
    EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor", "Set", "ShowPreview", "ShowEditor"}));
    EXPECT_EQ(state.LayoutMode, "SUB");
    EXPECT_EQ(state.GlyphHeight, 36);
    EXPECT_EQ(state.GlyphWidth, 1);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Text(form->Edit2), "36");
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    EXPECT_FALSE(form->RadioGroup2->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    // A subtitle glyph is 16 by 18 pixels, two bytes a row, which makes the 36 bytes of its
    // height. At eight screen pixels each it takes 128 by 144, still centred on (132, 280).
    EXPECT_EQ(Place(*form->Image3), QRect(68, 208, 128, 144));
    EXPECT_EQ(Place(*form->Image2), QRect(64, 59, 16, 18));
    EXPECT_EQ(form->Image1->Height(), 6 * 36);
}

TEST_F(GlyphFormatTest, SubTitleWithCustomAndEightSelectedDrawsOnceWithoutAMessage) {
    Choose(form->RadioGroup2, kCustom);
    EnterHeight(QStringLiteral("99")); // warned, now "26"
    dialogs.warnings.clear();
    // Typed but not entered. The tick overwrites it with "36" before the handler reads the field,
    // so no error comes up.
    Type(form->Edit2, QStringLiteral("junk"));
    Tick();
    EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(state.GlyphHeight, 36);
}

TEST_F(GlyphFormatTest, SubTitleWarnsDuringTheCheckThenCompletes) {
    // Set directly, because the field is disabled while a preset height is selected.
    form->Edit2->setText(QStringLiteral("50"));
    std::string layoutDuringWarning;
    // Samples the layout while the box is up, which proves that it changes before the old height
    // text is checked.
    dialogs.onWarning = [&] { layoutDuringWarning = state.LayoutMode; };
    Choose(form->RadioGroup1, 1);
    Tick();
    EXPECT_EQ(layoutDuringWarning, "SUB");
    // Three rounds: 50 is warned about and replaced by 26, the width going back to 8 redraws two
    // views, and "36" is applied last.
    EXPECT_EQ(log, (Log{"Warning", "Set", "ShowPreview", "ShowEditor", "ShowPreview", "ShowEditor",
                        "Set", "ShowPreview", "ShowEditor"}));
    EXPECT_EQ(state.GlyphHeight, 36);
    EXPECT_EQ(state.GlyphWidth, 1);
}

TEST_F(GlyphFormatTest, SubTitleStopsAtAConversionError) {
    form->Edit2->setText(QStringLiteral("abc"));
    // A width other than 8, so that a width step wrongly run after the error would be seen.
    Choose(form->RadioGroup1, 1); // W 2
    const int32_t symbol = state.SymbolAddress;
    Tick();
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'abc' is not a valid integer value."});
    EXPECT_EQ(log, (Log{"Error", "ShowPreview", "ShowEditor", "MemoryView"}));
    EXPECT_EQ(state.LayoutMode, "SUB");
    EXPECT_TRUE(form->CheckBox1->isChecked());
    // The selection made before the error stays, while the later steps (width 8 and the text "36")
    // are never reached.
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(state.GlyphWidth, 2);
    EXPECT_EQ(state.GlyphHeight, 20);
    EXPECT_EQ(state.SymbolAddress, symbol);
    EXPECT_EQ(Text(form->Edit2), "abc");
    // The layout already became SUB: the views show the subtitle glyph and the format controls
    // are those of SUB, so what is shown is what a click edits.
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    EXPECT_FALSE(form->RadioGroup2->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_EQ(Place(*form->Image3), QRect(68, 208, 128, 144));
    EXPECT_EQ(Place(*form->Image2), QRect(64, 59, 16, 18));
    // Unchecking fails on the same text, leaving the field enabled to correct it.
    dialogs.errors.clear();
    // Unticking puts the layout back to ORD before it reads the height, so the mode changes
    // although the text fails again.
    Tick();
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(state.LayoutMode, "ORD");
    EXPECT_TRUE(form->Edit2->isEnabled());
    EnterHeight(QStringLiteral("12"));
    EXPECT_EQ(state.GlyphHeight, 12);
}

TEST_F(GlyphFormatTest, UncheckingRightAfterCheckingGivesAnOrdGlyph) {
    Tick();
    Tick();
    EXPECT_EQ(state.LayoutMode, "ORD");
    EXPECT_EQ(state.GlyphHeight, 36);
    EXPECT_EQ(state.GlyphWidth, 1);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
    EXPECT_TRUE(form->Edit2->isEnabled());
    EXPECT_EQ(Text(form->Edit2), "36");
    // The height of 36 is kept but now means 36 rows of one byte: 64 by 288, with its top at 280 -
    // 144 = 136.
    EXPECT_EQ(Place(*form->Image3), QRect(100, 280 - 144, 64, 288));
    EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
}

TEST_F(GlyphFormatTest, OpenWhileSubTitleIsTickedKeepsTheGroupsAndTheFieldDisabled) {
    Tick();
    // Opening again must not enable the groups by itself, since the box is still ticked and the
    // layout still SUB.
    Open(MakeImage());
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    EXPECT_FALSE(form->RadioGroup2->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_TRUE(form->CheckBox1->isEnabled());
    EXPECT_EQ(state.LayoutMode, "SUB");
    EXPECT_EQ(Place(*form->Image2), QRect(64, 59, 16, 18));
    // Unticking gives the groups back, with the field as "Custom" (SUB's height item) asks.
    Tick();
    EXPECT_TRUE(form->RadioGroup1->isEnabled());
    EXPECT_TRUE(form->Edit2->isEnabled());
}

TEST_F(GlyphFormatTest, OpenKeepsTheFieldEnabledExactlyWhenCustomIsSelected) {
    Choose(form->RadioGroup2, kCustom);
    ASSERT_TRUE(form->Edit2->isEnabled());
    Open(MakeImage());
    EXPECT_TRUE(form->Edit2->isEnabled());
    EXPECT_TRUE(form->RadioGroup1->isEnabled());
    // Enter in the field shows that it also works after the second opening, beyond merely looking
    // enabled.
    EnterHeight(QStringLiteral("12"));
    EXPECT_EQ(state.GlyphHeight, 12);
    Choose(form->RadioGroup2, 1);
    Open(MakeImage());
    EXPECT_FALSE(form->Edit2->isEnabled());
}

TEST_F(GlyphFormatTest, ArrowKeysSelectWithinAGroup) {
    form->activateWindow();
    // Without an active window QApplication::focusWidget() is null and the key press below would
    // have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->RadioGroup2->Item(1)->setFocus();
    // The key is sent without the Choose helper, so the log has to be emptied here.
    log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(state.GlyphHeight, 24);
    EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
    EXPECT_EQ(QApplication::focusWidget(), form->RadioGroup2->Item(2));
}

} // namespace
} // namespace zemlo::test
