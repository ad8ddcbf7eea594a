/*
 * Checks the About box through the main form: its fixed layout and text, that showing it leaves
 * the glyph state and drawing log alone, and that it keeps its place. The box is a parentless
 * window reached through form->Form2, hidden and shown again rather than rebuilt. Clicking Image4
 * shows it; Button1 or the close box hides it.
 */
#include "FormFixture.h"

namespace zemlo::test {
namespace {

using AboutTest = FormTest;

TEST_F(AboutTest, TheBoxIsHiddenAtStartAndLaidOut) {
    TForm2& about = *form->Form2;
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.size(), QSize(249, 114));
    // Equal limits keep the user from resizing the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_TRUE(about.windowFlags() & Qt::Tool);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(about.parentWidget(), nullptr); // an independent window
    EXPECT_EQ(about.Button1->geometry(), QRect(88, 60, 75, 25));
    EXPECT_EQ(about.Image1->geometry(), QRect(12, 12, 32, 32));
    EXPECT_EQ(about.Label1->pos(), QPoint(60, 8));
    EXPECT_EQ(about.Label2->pos(), QPoint(104, 92));
    const QStringList lines = about.Label1->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ZEMLO Font Editor")));
    // Exactly two leading spaces: the third character must differ.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  ")) && lines[1][2] != QLatin1Char(' '));
    EXPECT_TRUE(lines[2].startsWith(QString(8, QLatin1Char(' '))) &&
                lines[2][8] != QLatin1Char(' '));
    EXPECT_FALSE(about.Label2->text().trimmed().isEmpty());
    // The labels size themselves to their text: all of it must lie inside the box.
    for (const QLabel* label : {about.Label1, about.Label2}) {
        EXPECT_TRUE(about.rect().contains(label->geometry())) << label->text().toStdString();
    }
}

// Round 0 runs with no file opened, round 1 after Open, round 2 after Button1 was given a path
// ending in /missing; the box must behave alike in each.
TEST_F(AboutTest, IconShowsOneBoxInEveryStateWithoutTouchingTheEditor) {
    const std::string name = MakeImage();
    for (int round = 0; round < 3; ++round) {
        if (round == 1) {
            Open(name);
        }
        if (round == 2) {
            dialogs.files.emplace_back(dir.Path() + "/missing");
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        }
        // Positional snapshot, so the values must follow the order of EditorState's fields. File
        // and history are left empty; only the glyph address, height and layout mode are compared
        // below.
        const EditorState before{nullptr,
                                 state.PageAddress,
                                 state.PointerX,
                                 state.PointerY,
                                 state.SelectedColumn,
                                 state.SelectedRow,
                                 state.HoverColumn,
                                 state.HoverRow,
                                 state.PointerAddress,
                                 state.PointerBit,
                                 state.GlyphHeight,
                                 state.GlyphWidth,
                                 state.SymbolAddress,
                                 state.LayoutMode,
                                 state.Mode,
                                 EditHistory{}};
        // Cleared here so that drawing done by the open steps above does not count against the
        // icon.
        log.clear();
        QTest::mouseClick(form->Image4, Qt::LeftButton, {}, QPoint(10, 10));
        // A second click while the box is visible must not create another one; the top-level count
        // below checks that.
        QTest::mouseClick(form->Image4, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(form->Form2->isVisible());
        EXPECT_EQ(QApplication::topLevelWidgets().count(form->Form2), 1);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(state.SymbolAddress, before.SymbolAddress);
        EXPECT_EQ(state.GlyphHeight, before.GlyphHeight);
        EXPECT_EQ(state.LayoutMode, before.LayoutMode);
        form->Form2->Button1Click();
        EXPECT_FALSE(form->Form2->isVisible());
    }
}

TEST_F(AboutTest, ReshownWhereItWasMoved) {
    form->Image4Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Form2));
    // focusWidget() is null while no window of the application is active, so the focus check has
    // to wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Form2));
    EXPECT_EQ(QApplication::focusWidget(), form->Form2->Button1); // "OK" holds the focus
    form->Form2->move(40, 50);
    QTest::mouseClick(form->Form2->Button1, Qt::LeftButton);
    EXPECT_FALSE(form->Form2->isVisible());
    form->Image4Click();
    EXPECT_EQ(form->Form2->pos(), QPoint(40, 50));
    // The close box hides it the same way, and it comes back in place again.
    form->Form2->close();
    EXPECT_FALSE(form->Form2->isVisible());
    form->Image4Click();
    EXPECT_TRUE(form->Form2->isVisible());
    EXPECT_EQ(form->Form2->pos(), QPoint(40, 50));
}

// With no parent, the box would stay on screen after the main window unless closing the form hid
// it.
TEST_F(AboutTest, ClosingTheMainWindowRemovesTheBox) {
    form->Image4Click();
    form->close();
    EXPECT_FALSE(form->Form2->isVisible());
}

} // namespace
} // namespace zemlo::test
