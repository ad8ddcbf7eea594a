/*
 * Clicks the address buttons and checks which of the two addresses moves: the page shown in the
 * memory view or the glyph being edited. A page step is 96 strips of the current glyph height, and
 * byte steps move both addresses by one. Glyph and column steps leave the page and its text alone.
 * Text typed as a page counts once Button2 applies it, and the addresses wrap at the ends of 32
 * bits.
 */
#include "FormFixture.h"

#include "model/Address.h"

namespace zemlo::test {
namespace {

constexpr int32_t kStartPage = 0x00060F00;

class NavigationTest : public FormTest {
protected:
    void SetUp() override { Open(MakeImage()); }

    std::string PageText(int32_t page) const { return FormatAddress(page, 8); }
};

TEST_F(NavigationTest, PageStepsMoveOnlyTheMemoryView) {
    Click(form->Button3);
    EXPECT_EQ(log, (Log{"Set"}));
    EXPECT_EQ(Text(form->Edit1), PageText(kStartPage + 96 * 20));
    EXPECT_EQ(state.PageAddress, kStartPage + 96 * 20);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00060F00");
    Click(form->Button4);
    Click(form->Button4);
    // One step forward and two back end one step before the start: 0x60F00 - 1920 = 0x60780.
    EXPECT_EQ(Text(form->Edit1), PageText(kStartPage - 96 * 20));
    // The memory view starts at the new page: byte 0 of the view is the page's first byte.
    EXPECT_EQ(MemoryPixel(7, 0) == kBlack, ((kStartPage - 96 * 20) & 0x01) != 0);
}

TEST_F(NavigationTest, PageStepUsesTheHeightOfTheMoment) {
    Choose(form->RadioGroup2, 4); // Custom, "26"
    Type(form->Edit2, QStringLiteral("36"));
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    ASSERT_EQ(state.GlyphHeight, 36);
    const int32_t page = state.PageAddress;
    Click(form->Button3);
    // 96 * 36 = 3456 bytes; a step fixed when the image was opened would still be 1920.
    EXPECT_EQ(state.PageAddress, page + 96 * 36);
}

TEST_F(NavigationTest, PageStepBelowZeroGivesANegativePageShownBlank) {
    form->Edit1->setText(QStringLiteral("00000100"));
    Click(form->Button2);
    Click(form->Button4);
    EXPECT_EQ(state.PageAddress, 256 - 96 * 20);
    // 256 - 1920 = -1664, written as its 32-bit pattern.
    EXPECT_EQ(Text(form->Edit1), "FFFFF980");
    // Bytes before offset 0 are blank. Strip (13, 5), index 83, holds offsets -4 to 15: its line
    // 5 is offset 1, whose byte 0x01 shows in the strip's last pixel column.
    EXPECT_EQ(MemoryPixel(8 * 2 + 7, 1), kWhite);
    EXPECT_EQ(MemoryPixel(8 * 13 + 7, 5 * 20 + 3), kWhite);
    EXPECT_EQ(MemoryPixel(8 * 13 + 7, 5 * 20 + 5), kBlack);
}

TEST_F(NavigationTest, TypedPageIsDiscardedByAPageStep) {
    form->Edit1->setText(QStringLiteral("00001000"));
    // The step starts from the stored page, since Button2 was not clicked to apply the typed one.
    Click(form->Button3);
    EXPECT_EQ(Text(form->Edit1), PageText(kStartPage + 96 * 20));
}

TEST_F(NavigationTest, ByteStepsMovePageAndGlyphAndRedrawAllThree) {
    Click(form->Button5);
    EXPECT_EQ(log, (Log{"Set", "ShowPreview", "ShowEditor"}));
    EXPECT_EQ(Text(form->Edit1), "00060F01");
    EXPECT_EQ(state.PageAddress, kStartPage + 1);
    EXPECT_EQ(state.SymbolAddress, kStartPage + 1);
    // Two steps back from +1, so that the glyph also passes its starting address.
    Click(form->Button6);
    Click(form->Button6);
    EXPECT_EQ(Text(form->Edit1), "00060EFF");
    EXPECT_EQ(state.SymbolAddress, kStartPage - 1);
}

TEST_F(NavigationTest, GlyphAndColumnStepsMoveOnlyTheGlyph) {
    struct Case {
        int widthItem;
        QPushButton* button;
        int32_t step;
    };
    // Width item 3 is four byte columns, so a glyph step is 4 * 20 = 80 bytes while a column step
    // stays at 20.
    const std::vector<Case> cases{{0, form->Button8, 20},  {0, form->Button10, 20},
                                  {0, form->Button7, -20}, {0, form->Button9, -20},
                                  {3, form->Button8, 80},  {3, form->Button10, 20},
                                  {3, form->Button7, -80}, {3, form->Button9, -20}};
    for (const Case& c : cases) {
        Choose(form->RadioGroup1, c.widthItem);
        // The steps add up from case to case, so each one is measured from the address just before
        // its click.
        const int32_t before = state.SymbolAddress;
        Click(c.button);
        EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor"}));
        EXPECT_EQ(state.SymbolAddress, before + c.step) << c.button->text().toStdString();
        EXPECT_EQ(Text(form->Label4), "Symbol at : 0x" + FormatAddress(state.SymbolAddress, 8));
        EXPECT_EQ(state.PageAddress, kStartPage);
        EXPECT_EQ(Text(form->Edit1), "00060F00");
    }
}

TEST_F(NavigationTest, AddressesWrapSilentlyAtTheEnds) {
    form->Edit1->setText(QStringLiteral("7FFFFFFF"));
    Click(form->Button2);
    Click(form->Button5);
    EXPECT_EQ(Text(form->Edit1), "80000000");
    EXPECT_EQ(state.PageAddress, std::numeric_limits<int32_t>::min());
    Click(form->Button6);
    EXPECT_EQ(Text(form->Edit1), "7FFFFFFF");
    state.SymbolAddress = std::numeric_limits<int32_t>::min() + 5;
    Click(form->Button7);
    // The smallest value + 5 - 20 falls 15 below the smallest, which wraps to the largest value
    // less 14.
    EXPECT_EQ(state.SymbolAddress, std::numeric_limits<int32_t>::max() - 14);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(NavigationTest, AStripClickOrAHeightChangePutsTheGlyphBackOnTheStrip) {
    ClickAt(form->Image1, {21, 67}); // strip (2, 3)
    Click(form->Button10);
    Click(form->Button10);
    // Strip (2, 3) has index 2 * 6 + 3 = 15; the two column steps then add 40 bytes.
    ASSERT_EQ(state.SymbolAddress, kStartPage + 15 * 20 + 40);
    Choose(form->RadioGroup2, 2); // 24
    // The address is worked out afresh from the strip, 15 * 24 = 360, so those 40 bytes are
    // dropped.
    EXPECT_EQ(state.SymbolAddress, kStartPage + 15 * 24);
}

} // namespace
} // namespace zemlo::test
