/*
 * Drives the real main window with mouse and key events and checks what the user would see and
 * what ends up on disk. A test writes a temporary file, queues its name as the answer to the
 * scripted open dialog and presses Button1. Clicks on the image controls then go through the form
 * into the shared EditorState and the file, and the results are read back from state, labels,
 * rasters and the file itself. Opening reads the page address from Edit1, so a test that wants
 * another page sets that text first. The log records dialogs and redraws in order, and the helper
 * Open() clears it.
 */
#include "FormFixture.h"

#include "model/Address.h"
#include "model/EditorError.h"

// Qt
#include <QCloseEvent>

namespace zemlo::test {
namespace {

// The page address in Edit1 when the window starts. MakeImage() without bytes writes a counting
// file, so the byte here is 0x00, the next 0x01 and so on, which gives the clicks below their
// known bits.
constexpr int32_t kStartPage = 0x00060F00;

struct ControlPlace {
    const char* name;
    QRect place;
    bool enabled;
};

// Every control of the main window: where it is and whether it reacts before a file is open.
const std::vector<ControlPlace> kControls{
    {"Button1", {8, 8, 75, 25}, true},        {"Edit1", {276, 328, 73, 21}, false},
    {"Button2", {348, 328, 49, 21}, false},   {"Button3", {376, 356, 21, 21}, false},
    {"Button4", {376, 376, 21, 21}, false},   {"Button5", {276, 356, 21, 21}, false},
    {"Button6", {276, 376, 21, 21}, false},   {"RadioGroup1", {144, 4, 53, 77}, false},
    {"RadioGroup2", {200, 4, 65, 77}, false}, {"Button7", {4, 56, 21, 25}, false},
    {"Button8", {120, 56, 21, 25}, false},    {"Button9", {28, 56, 25, 25}, false},
    {"Button10", {92, 56, 25, 25}, false},    {"Edit2", {204, 84, 37, 21}, false},
    {"CheckBox1", {196, 452, 65, 17}, false}, {"Image1", {272, 44, 128, 261}, false},
    {"Image2", {56, 48, 33, 42}, true},       {"Image3", {8, 112, 256, 336}, false},
    {"Image4", {368, 4, 33, 33}, true},       {"Label1", {276, 312, 43, 13}, true},
    {"Label2", {8, 452, 45, 13}, true},       {"Label3", {272, 24, 63, 13}, true},
    {"Label4", {8, 92, 27, 13}, true},
};

using Form1Test = FormTest;

TEST_F(Form1Test, StartsWithOnlyOpenAndTheIconReacting) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZEMLO Font Editor"));
    EXPECT_EQ(form->size(), QSize(412, 473));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()); // not resizable
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    for (const ControlPlace& control : kControls) {
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->geometry(), control.place) << control.name;
        EXPECT_EQ(widget->isEnabled(), control.enabled) << control.name;
        const bool hinted = std::string(control.name) == "Edit2";
        EXPECT_EQ(!widget->toolTip().isEmpty(), hinted) << control.name;
    }
    EXPECT_EQ(form->Edit2->toolTip(), QStringLiteral("Enter value then press Enter"));
    EXPECT_EQ(Text(form->Label2), std::string(15, ' '));
    EXPECT_EQ(Text(form->Label4), std::string(9, ' '));
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), 1);
    EXPECT_FALSE(form->CheckBox1->isChecked());
    // These match the items checked above: 20 rows of one byte, so a glyph takes 20 bytes until
    // the format is changed. Many offsets further down are multiples of this 20.
    EXPECT_EQ(state.GlyphHeight, 20);
    EXPECT_EQ(state.GlyphWidth, 1);
    EXPECT_EQ(state.LayoutMode, "ORD");
    EXPECT_FALSE(form->Image1->HasRaster()); // the views show nothing before the first Open
    form->activateWindow();
    // Qt reports a focus widget only while the application has an active window, so the activation
    // must have arrived first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
}

TEST_F(Form1Test, TabVisitsTheWindowedControlsInOrder) {
    // Tab skips disabled controls, so a file is opened first. Edit2 stays disabled even then and
    // is enabled by hand to take its place in the chain.
    Open(MakeImage());
    form->Edit2->setEnabled(true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Button1->setFocus();
    // Tab enters a radio group at its checked button, here item 0 of the first group and item 1 of
    // the second. Button1 at the end shows that the chain closes.
    const std::vector<QWidget*> order{form->Edit1,
                                      form->Button2,
                                      form->Button3,
                                      form->Button4,
                                      form->Button5,
                                      form->Button6,
                                      form->RadioGroup1->Item(0),
                                      form->RadioGroup2->Item(1),
                                      form->Button7,
                                      form->Button8,
                                      form->Button9,
                                      form->Button10,
                                      form->Edit2,
                                      form->CheckBox1,
                                      form->Button1};
    for (QWidget* expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << "got " << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(Form1Test, OpenShowsTheFileAtThePageAddress) {
    const std::string name = MakeImage();
    // Queues the answer and presses the button directly, since Open() would clear the log that is
    // checked next.
    dialogs.files.emplace_back(name);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(log, (Log{"OpenDialog", "Set", "ShowEditor", "ShowPreview"}));
    EXPECT_EQ(form->windowTitle().toStdString(), name);
    for (const ControlPlace& control : kControls) {
        const auto* widget = form->findChild<QWidget*>(QString::fromLatin1(control.name));
        EXPECT_EQ(widget->isEnabled(), std::string(control.name) != "Edit2") << control.name;
    }
    EXPECT_EQ(state.PageAddress, kStartPage);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00060F00");
    // The controls shrink to a format of 8 x 20 pixels: 16 strips across and 6 down give 128 x
    // 120, the preview takes one pixel per bit, and the editor takes 8 x 8 per bit, so 64 x 160.
    EXPECT_EQ(Place(*form->Image1), QRect(272, 44, 128, 120));
    EXPECT_EQ(Place(*form->Image2), QRect(68, 58, 8, 20));
    EXPECT_EQ(Place(*form->Image3), QRect(100, 200, 64, 160));
    EXPECT_EQ(form->Image1->raster().Height(), 261);
    EXPECT_EQ(form->Image2->raster().Width(), 33);
    EXPECT_EQ(form->Image3->raster().Height(), 336);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Form1Test, CancelLeavesTheOpenFileAsItWas) {
    const std::string name = MakeImage();
    Open(name);
    dialogs.files.emplace_back(std::nullopt);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(log, (Log{"OpenDialog"}));
    ASSERT_NE(state.FontFile, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), name);
    // Still editable: a click flips the bit in the file.
    ClickAt(form->Image3, {4, 4});
    // Point 4,4 is in the top left cell, the highest bit of the glyph's first byte, so 0x00
    // becomes 0x80. Reading the file here shows that the edit is written without a separate save.
    EXPECT_EQ(ReadAll(name)[kStartPage], 0x80);
}

TEST_F(Form1Test, FailedOpenIsShownOnceWithTheFullStopRule) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // The message ends in a full stop unless the name ends in a closing bracket, as in the second
    // case. The last name is a directory, which exists but must be refused like a missing file.
    const std::vector<Case> cases{
        {dir.Path() + "/missing.bin", "Cannot open file " + dir.Path() + "/missing.bin."},
        {dir.Path() + "/missing (2)", "Cannot open file " + dir.Path() + "/missing (2)"},
        {dir.Path(), "Cannot open file " + dir.Path() + "."},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        dialogs.files.emplace_back(c.name);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_EQ(dialogs.errors, std::vector<std::string>{c.shown});
        EXPECT_EQ(form->windowTitle(), QStringLiteral("ZEMLO Font Editor"));
        EXPECT_FALSE(form->Edit1->isEnabled());
        EXPECT_EQ(state.FontFile, nullptr);
    }
}

TEST_F(Form1Test, FailedOpenAfterASuccessfulOneKeepsTheFileOpenShownAndEditable) {
    const std::string name = MakeImage();
    Open(name);
    ClickAt(form->Image3, {4, 4}); // an edit whose undo must survive the failed Open
    const std::vector<uint8_t> before = ReadAll(name);
    ASSERT_EQ(before[kStartPage], 0x80);
    const std::string missing = dir.Path() + "/missing.bin";
    dialogs.files.emplace_back(missing);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Cannot open file " + missing + "."});
    ASSERT_NE(state.FontFile, nullptr);
    EXPECT_EQ(state.FontFile->Name(), name);
    EXPECT_EQ(form->windowTitle().toStdString(), name);
    EXPECT_TRUE(form->Image3->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    // Opening an image file locks it, so a second opening throws while the form holds its own. If
    // the failed Open had let go of the file, this would succeed.
    EXPECT_THROW(FontImageFile other(name), EditorError); // still locked
    EXPECT_EQ(EditorPixel(4, 4), kBlack);                 // still shown
    // Still edited by a click: row 1 (byte 00060F01, 0x01) bit 0 becomes set.
    ClickAt(form->Image3, {4, 12});
    EXPECT_EQ(ReadAll(name)[kStartPage + 1], 0x81);
    // One entry from before the failed Open and one from after it, so the history was not cleared
    // in between.
    EXPECT_EQ(state.History.UndoCount(), 2u);
    EXPECT_EQ(dialogs.errors.size(), 1u);
}

TEST_F(Form1Test, ReopeningTheOpenFileMovesTheGlyphToThePage) {
    const std::string name = MakeImage();
    Open(name);
    Click(form->Button10);
    ASSERT_EQ(state.SymbolAddress, kStartPage + 20);
    // The form itself has this file locked, so opening it again must not fail on that lock. Edit1
    // still holds the start page, and the glyph returns there from 20 bytes further on.
    Open(name);
    ASSERT_NE(state.FontFile, nullptr);
    EXPECT_EQ(state.SymbolAddress, kStartPage);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Form1Test, MemoryViewShowsTheGridOverTheData) {
    // Exactly one page: 96 strips of 20 bytes in 16 columns of 6, counted downwards first. Strip
    // 20 is thus in column 20 / 6 = 3 and row 20 % 6 = 2, with its top left corner at 24,40.
    std::vector<uint8_t> bytes(96 * 20, 0);
    bytes[20 * 20] = 0xFF;     // strip column 3, row 2, line 0: under the grid line y 40
    bytes[20 * 20 + 1] = 0xFF; // line 1
    bytes[5] = 0x81;           // strip 0, line 5
    form->Edit1->setText(QStringLiteral("0"));
    Open(MakeImage(bytes));
    for (int x = 24; x < 32; ++x) {
        EXPECT_EQ(MemoryPixel(x, 40), kSilver) << x;
        EXPECT_EQ(MemoryPixel(x, 41), x == 24 ? kSilver : kBlack) << x;
    }
    // No grid line runs at x 0, so both outer bits of 0x81 show. The line at x 8 is the left edge
    // of the next column.
    EXPECT_EQ(MemoryPixel(0, 5), kBlack);
    EXPECT_EQ(MemoryPixel(7, 5), kBlack);
    EXPECT_EQ(MemoryPixel(3, 5), kWhite);
    EXPECT_EQ(MemoryPixel(8, 5), kSilver);
    // The widget shows the raster unscaled.
    const QImage shown = form->Image1->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(128, 120));
    EXPECT_EQ(shown.pixelColor(0, 5), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(8, 5), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixelColor(3, 5), QColor(Qt::white));
}

TEST_F(Form1Test, StripClickMakesItTheGlyphReadingThePageTextAnew) {
    Open(MakeImage());
    form->Edit1->setText(QStringLiteral("00001000")); // typed, not applied
    log.clear();
    ClickAt(form->Image1, {8, 0});
    EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor"}));
    EXPECT_EQ(state.SelectedColumn, 1);
    EXPECT_EQ(state.SelectedRow, 0);
    EXPECT_EQ(state.PageAddress, 0x1000);
    // Strips count downwards, six to a column, so column 1, row 0 is strip 6. It begins 6 * 20 =
    // 120 = 0x78 bytes after the typed page.
    EXPECT_EQ(state.SymbolAddress, 0x1000 + 6 * 20);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00001078");
    // On a grid line the pointer belongs to the strip below and right of it.
    ClickAt(form->Image1, {16, 40});
    EXPECT_EQ(state.SymbolAddress, 0x1000 + (6 * 2 + 2) * 20);
}

TEST_F(Form1Test, EditorClickFlipsTheBitOnDiskAndInThePreview) {
    const std::string name = MakeImage();
    Open(name);
    const std::vector<uint8_t> before = ReadAll(name);
    // Row 2 is byte 00060F02 (0x02): bit 6 is set; x 52 lies in cell 6.
    MoveTo(form->Image3, {52, 20});
    EXPECT_EQ(Text(form->Label2), "Address 0x00060F02 Bit - 6");
    log.clear();
    ClickAt(form->Image3, {52, 20});
    EXPECT_EQ(log, (Log{"ShowPreview", "MemoryView"}));
    std::vector<uint8_t> expected = before;
    expected[kStartPage + 2] = 0x00;
    // Compares the whole file, so a write that touched another byte would fail here too.
    EXPECT_EQ(ReadAll(name), expected);
    EXPECT_EQ(PreviewPixel(6, 2), kWhite);
    EXPECT_EQ(EditorPixel(52, 20), kWhite);
    EXPECT_EQ(EditorPixel(48, 16), kSilver);
    ClickAt(form->Image3, {52, 20});
    EXPECT_EQ(ReadAll(name), before);
    EXPECT_EQ(PreviewPixel(6, 2), kBlack);
}

TEST_F(Form1Test, SecondPressOfADoubleClickFlipsNothing) {
    const std::string name = MakeImage();
    Open(name);
    const QPoint at{4, 4};
    MoveTo(form->Image3, at);
    test::Press(form->Image3, at);
    Release(form->Image3, at);
    // Qt sends the second press of a double click as an event type of its own. One flip leaves
    // 0x80 in the file; a second would have brought back 0x00.
    test::Press(form->Image3, at, QEvent::MouseButtonDblClick);
    Release(form->Image3, at);
    EXPECT_EQ(ReadAll(name)[kStartPage], 0x80);
}

TEST_F(Form1Test, DragOutsideTheEditorFollowsThePointerWithoutClicking) {
    const std::string name = MakeImage();
    Open(name);
    const std::vector<uint8_t> before = ReadAll(name);
    MoveTo(form->Image3, {4, 4});
    // The press alone must write nothing, and the release comes outside the editor, so no click is
    // completed.
    test::Press(form->Image3, {4, 4});
    MoveTo(form->Image3, {4, -8}, Qt::LeftButton);
    EXPECT_EQ(Text(form->Label2), "Address 0x00060FFF Bit - 0");
    Release(form->Image3, {4, -8});
    EXPECT_EQ(ReadAll(name), before);
}

TEST_F(Form1Test, RefusedWriteReachesTheErrorBoxAndTheViewsShowTheFile) {
    form->Edit1->setText(QStringLiteral("0"));
    const std::string full = FullDevice(dir);
    Open(full);
    ClickAt(form->Image3, {4, 4});
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Cannot write file " + full + "."});
    // The file reads as zero here, so white is its real content. Black would show an edit that was
    // never stored.
    EXPECT_EQ(EditorPixel(4, 4), kWhite);
    EXPECT_EQ(PreviewPixel(0, 0), kWhite);
}

TEST_F(Form1Test, BeforeTheFirstOpenTheViewsIgnoreThePointer) {
    ClickAt(form->Image1, {20, 20});
    ClickAt(form->Image3, {20, 20});
    EXPECT_EQ(state.HoverColumn, 0);
    EXPECT_EQ(state.PointerX, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Text(form->Label2), std::string(15, ' '));
}

TEST_F(Form1Test, ClosingTheWindowClosesTheFile) {
    const std::string name = MakeImage();
    Open(name);
    ClickAt(form->Image3, {4, 4});
    bool closed = false;
    QObject::connect(form.get(), &TForm1::closed, [&] { closed = true; });
    form->close();
    EXPECT_TRUE(closed);
    // The form object still exists at this point, so closing the window gives up the file, not the
    // destructor.
    EXPECT_EQ(state.FontFile, nullptr);
    EXPECT_EQ(ReadAll(name)[kStartPage], 0x80);
    EXPECT_NO_THROW(FontImageFile again(name));
}

} // namespace
} // namespace zemlo::test
