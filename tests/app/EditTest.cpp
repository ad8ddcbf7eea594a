// The edit command in the real window: clicks, undo and redo, and the keys that reach them.

#include "FormFixture.h"

#include "model/EditorError.h"

// Qt
#include <QClipboard>

// POSIX
#include <fcntl.h>
#include <unistd.h>

namespace zemlo::test {
namespace {

constexpr int32_t kStartPage = 0x00060F00;
constexpr auto kCtrl = Qt::ControlModifier;

// Another program changing one byte of the file behind the editor's back.
void PutByte(const std::string& name, int32_t offset, uint8_t value) {
    const int fd = ::open(name.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, &value, 1, offset), 1);
    ::close(fd);
}

class EditTest : public FormTest {
protected:
    void SetUp() override {
        name = MakeImage();
        Open(name);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Button1->setFocus();
    }

    // A key as the user presses it where the focus is; window shortcuts see it first.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    [[nodiscard]] uint8_t Byte(int32_t offset) const {
        return ReadAll(name)[static_cast<std::size_t>(offset)];
    }

    std::string name;
};

TEST_F(EditTest, ClickAfterAKeyChangedTheGlyphEditsTheGlyphShown) {
    MoveTo(form->Image3, {4, 4});
    ASSERT_EQ(Text(form->Label2), "Address 0x00060F00 Bit - 0");
    form->Button8->setFocus(); // ">>" as after a click on it: the focus stays there
    Key(Qt::Key_Space);
    ASSERT_EQ(state.SymbolAddress, kStartPage + 20);
    // The pointer has not moved since: press and release where it rests.
    test::Press(form->Image3, {4, 4});
    Release(form->Image3, {4, 4});
    EXPECT_EQ(Byte(kStartPage), 0x00);
    EXPECT_EQ(Byte(kStartPage + 20), 0x94); // 0x14 with bit 0 set
    EXPECT_EQ(Text(form->Label2), "Address 0x00060F14 Bit - 0");
    EXPECT_EQ(EditorPixel(4, 4), kBlack);
}

TEST_F(EditTest, ClickAfterAKeyChangedTheHeightEditsTheByteOfTheNewLayout) {
    Choose(form->RadioGroup1, 1); // two byte columns: column 1 starts H bytes on
    MoveTo(form->Image3, {68, 4});
    ASSERT_EQ(Text(form->Label2), "Address 0x00060F14 Bit - 0");
    form->RadioGroup2->Item(1)->setFocus();
    Key(Qt::Key_Down); // height 24
    ASSERT_EQ(state.GlyphHeight, 24);
    test::Press(form->Image3, {68, 4});
    Release(form->Image3, {68, 4});
    EXPECT_EQ(Byte(kStartPage + 20), 0x14);
    EXPECT_EQ(Byte(kStartPage + 24), 0x98);
    EXPECT_EQ(Text(form->Label2), "Address 0x00060F18 Bit - 0");
}

TEST_F(EditTest, StripClickAfterAKeyChangedTheHeightTakesTheStripUnderThePointer) {
    MoveTo(form->Image1, {8, 45}); // strip (1, 2) at height 20
    form->RadioGroup2->Item(1)->setFocus();
    Key(Qt::Key_Down); // height 24: the pointer now rests on strip (1, 1)
    test::Press(form->Image1, {8, 45});
    Release(form->Image1, {8, 45});
    EXPECT_EQ(state.SelectedRow, 1);
    EXPECT_EQ(state.SymbolAddress, kStartPage + (6 * 1 + 1) * 24);
}

TEST_F(EditTest, GridLinesAndRepaintedOutlinesEditNothing) {
    const std::vector<uint8_t> before = ReadAll(name);
    ClickAt(form->Image3, {20, 8}); // a horizontal grid line
    EXPECT_EQ(ReadAll(name), before);
    EXPECT_EQ(log, (Log{"ShowPreview"}));
    ClickAt(form->Image3, {20, 20}); // byte 2 (0x02) bit 2: white, now set
    ClickAt(form->Image3, {23, 20}); // the repainted cell's right column is silver
    ClickAt(form->Image3, {20, 23}); // and so is its bottom row
    std::vector<uint8_t> expected = before;
    expected[kStartPage + 2] |= 0x20;
    EXPECT_EQ(ReadAll(name), expected);
    EXPECT_EQ(state.History.UndoCount(), 1u);
}

TEST_F(EditTest, AnEditRepaintsTheMemoryViewFromItsPageNotFromTheTypedAddress) {
    Type(form->Edit1, QStringLiteral("00001000")); // typed, not applied
    ASSERT_EQ(MemoryPixel(0, 0), kWhite);
    log.clear();
    ClickAt(form->Image3, {4, 4});
    EXPECT_EQ(log, (Log{"ShowPreview", "MemoryView"}));
    EXPECT_EQ(MemoryPixel(0, 0), kBlack); // strip 0, line 0, bit 0 of page 00060F00
    EXPECT_EQ(state.PageAddress, kStartPage);
    EXPECT_EQ(Text(form->Edit1), "00001000");
}

TEST_F(EditTest, ClickPastTheEndOfTheFileRedrawsTheEditorFromTheFile) {
    const std::string shortName = MakeImage(kStartPage + 10); // rows 10 to 19 lie past the end
    Open(shortName);
    ClickAt(form->Image3, {4, 15 * 8 + 4});
    EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor"}));
    EXPECT_EQ(EditorPixel(4, 15 * 8 + 4), kWhite); // no pixel that does not exist
    EXPECT_EQ(ReadAll(shortName).size(), static_cast<std::size_t>(kStartPage + 10));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(state.History.UndoCount(), 0u);
}

TEST_F(EditTest, UndoAndRedoPutTheBitsBackAndForth) {
    ClickAt(form->Image3, {4, 4});   // byte 0: 0x00 -> 0x80
    ClickAt(form->Image3, {12, 12}); // byte 1: 0x01 -> 0x41
    ASSERT_EQ(Byte(kStartPage + 1), 0x41);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor", "MemoryView"}));
    EXPECT_EQ(Byte(kStartPage + 1), 0x01);
    EXPECT_EQ(EditorPixel(12, 12), kWhite);
    EXPECT_EQ(PreviewPixel(1, 1), kWhite);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x00);
    EXPECT_EQ(MemoryPixel(0, 0), kWhite);
    Key(Qt::Key_Z, kCtrl); // nothing left to undo
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Byte(kStartPage), 0x00);
    Key(Qt::Key_Z, kCtrl | Qt::ShiftModifier);
    EXPECT_EQ(Byte(kStartPage), 0x80);
    EXPECT_EQ(EditorPixel(4, 4), kBlack);
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(Byte(kStartPage + 1), 0x41);
    Key(Qt::Key_Y, kCtrl); // nothing left to redo
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(EditTest, UndoOutOfViewBringsBackTheGlyphOfTheEdit) {
    ClickAt(form->Image3, {4, 4});
    Click(form->Button8);
    Click(form->Button8);
    ASSERT_EQ(state.SymbolAddress, kStartPage + 40);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00060F00");
    EXPECT_EQ(Byte(kStartPage), 0x00);
    // An edit in view leaves the glyph where it is: ">" takes byte 0 out of view, "<" brings it
    // back, so the redo happens in place.
    Click(form->Button10); // ">": 20 bytes on, out of view again
    Click(form->Button9);  // "<": back
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    EXPECT_EQ(Byte(kStartPage), 0x80);
}

TEST_F(EditTest, UndoPutsBackOnlyTheBitTheEditChanged) {
    ClickAt(form->Image3, {4, 4});   // bit 0 of byte 0 set
    PutByte(name, kStartPage, 0x81); // another program sets bit 7 meanwhile
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x01);
}

TEST_F(EditTest, ANewEditDropsRedoAndANewOpenStartsANewHistory) {
    ClickAt(form->Image3, {4, 4});
    Key(Qt::Key_Z, kCtrl);
    ClickAt(form->Image3, {12, 12});
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x00); // the undone click stays undone
    const std::string other = MakeImage();
    Open(other);
    const std::vector<uint8_t> otherBefore = ReadAll(other);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(Byte(kStartPage + 1), 0x41); // the first file's edit is not undone
    EXPECT_EQ(ReadAll(other), otherBefore);
}

TEST_F(EditTest, RefusedUndoShowsTheErrorKeepsTheStepAndShowsTheFile) {
    form->Edit1->setText(QStringLiteral("0"));
    const std::string full = FullDevice(dir); // reads zeros, refuses every write
    Open(full);
    state.History.Record(Edit{{ByteChange{0, 0x80, 0x80, 0x00}}, 0});
    form->Button1->setFocus();
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Cannot write file " + full + "."});
    EXPECT_EQ(state.History.UndoCount(), 1u);
    EXPECT_EQ(state.History.RedoCount(), 0u);
    EXPECT_EQ(EditorPixel(4, 4), kWhite);
    EXPECT_EQ(PreviewPixel(0, 0), kWhite);
}

TEST_F(EditTest, TextFieldsKeepCopyPasteAndUndoForTheirText) {
    ClickAt(form->Image3, {4, 4});
    form->Edit1->setFocus();
    Type(form->Edit1, QStringLiteral("1234"));
    Key(Qt::Key_Z, kCtrl);
    EXPECT_NE(Text(form->Edit1), "1234"); // the field's own undo
    EXPECT_EQ(Byte(kStartPage), 0x80);    // not the file's
    EXPECT_EQ(state.History.UndoCount(), 1u);
    form->Edit1->setText(QStringLiteral("ABCD"));
    form->Edit1->selectAll();
    Key(Qt::Key_C, kCtrl);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ABCD"));
    QGuiApplication::clipboard()->setText(QStringLiteral("#\n#\n"));
    form->Edit1->clear();
    Key(Qt::Key_V, kCtrl);
    EXPECT_EQ(Text(form->Edit1), "#\n#\n"); // the field's own paste
    EXPECT_EQ(Byte(kStartPage + 1), 0x01);
    EXPECT_EQ(state.History.UndoCount(), 1u);
    // Out of the field, the same keys reach the glyph.
    form->Button3->setFocus();
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x00);
    // Ctrl+Y, which a field does not claim on X11, does not edit the file from one either.
    form->Edit1->setFocus();
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x00);
    form->Button3->setFocus();
    Key(Qt::Key_Y, kCtrl);
    EXPECT_EQ(Byte(kStartPage), 0x80);
}

TEST_F(EditTest, EnterInPageAtRunsSetAndTheSymbolAtFormReadsBack) {
    form->Edit1->setFocus();
    Type(form->Edit1, QStringLiteral("0x00001000"));
    Key(Qt::Key_Return);
    EXPECT_EQ(log, (Log{"Set"}));
    EXPECT_EQ(state.PageAddress, 0x1000);
}

TEST_F(EditTest, CtrlOOpensAlsoFromATextField) {
    const std::string other = MakeImage();
    form->Edit1->setFocus();
    dialogs.files.emplace_back(other);
    Key(Qt::Key_O, kCtrl);
    EXPECT_EQ(log, (Log{"OpenDialog", "Set", "ShowEditor", "ShowPreview"}));
    EXPECT_EQ(form->windowTitle().toStdString(), other);
}

TEST_F(EditTest, AfterAFormatErrorTheViewsShowWhatTheNextClickEdits) {
    // Custom, "abc", Enter: an error; then 20 and 24 wide; then SubTitle fails half-way.
    Choose(form->RadioGroup2, 4);
    Type(form->Edit2, QStringLiteral("abc"));
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    Choose(form->RadioGroup2, 1);
    Choose(form->RadioGroup1, 2);
    Tick();
    ASSERT_EQ(dialogs.errors.size(), 2u);
    ASSERT_EQ(state.LayoutMode, "SUB");
    // Shown as the subtitle glyph, with the controls of that layout.
    EXPECT_EQ(Place(*form->Image3), QRect(68, 208, 128, 144));
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    EXPECT_FALSE(form->RadioGroup2->isEnabled());
    // Byte column 1 of row 0 in SUB is byte 1 (0x01): its bit 0 shows white and is set.
    EXPECT_EQ(EditorPixel(68, 4), kWhite);
    ClickAt(form->Image3, {68, 4});
    EXPECT_EQ(Byte(kStartPage + 1), 0x81);
    EXPECT_EQ(EditorPixel(68, 4), kBlack);
}

TEST_F(EditTest, ReadOnlyChangesNeitherTheFileNorTheCells) {
    form->SetReadOnly(true);
    const std::string viewed = MakeImage();
    ASSERT_EQ(::chmod(viewed.c_str(), 0444), 0); // no write permission: still viewable
    Open(viewed);
    EXPECT_EQ(form->windowTitle().toStdString(), viewed + " (read only)");
    const std::vector<uint8_t> before = ReadAll(viewed);
    ClickAt(form->Image3, {4, 4});
    EXPECT_EQ(EditorPixel(4, 4), kWhite);
    EXPECT_EQ(Text(form->Label2), "Address 0x00060F00 Bit - 0"); // the status line still follows
    QGuiApplication::clipboard()->setText(QStringLiteral("########\n"));
    form->Button1->setFocus();
    Key(Qt::Key_V, kCtrl);
    Key(Qt::Key_Z, kCtrl);
    EXPECT_EQ(ReadAll(viewed), before);
    EXPECT_EQ(EditorPixel(4, 4), kWhite);
    EXPECT_TRUE(dialogs.errors.empty());
    // A viewer keeps editors out, and an editor keeps viewers out.
    const std::string shared = MakeImage();
    Open(shared);
    EXPECT_THROW(FontImageFile editor(shared), EditorError);
    const std::string edited = MakeImage();
    const FontImageFile editor(edited);
    dialogs.files.emplace_back(edited);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Cannot open file " + edited + "."});
    EXPECT_EQ(form->windowTitle().toStdString(), shared + " (read only)");
}

} // namespace
} // namespace zemlo::test
