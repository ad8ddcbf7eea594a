// F3 / Shift+F3 and the memory view's menu: jumps to the fonts the scanner finds in the open file.
#include "FormFixture.h"

#include "controls/FontJump.h"
#include "model/Address.h"
#include "model/GlyphLayout.h"
#include "scan/RealFonts.h"

// Std
#include <cstdio>
#include <limits>

// Qt
#include <QContextMenuEvent>
#include <QMenu>

namespace zemlo::test {
namespace {

using controls::JumpDirection;

// Index of the "Custom" item in RadioGroup2, the one that leaves the height to Edit2.
constexpr int kCustom = 4;
constexpr std::size_t kFirstGlyph = 32; // from the space on: printable ASCII
constexpr std::size_t kGlyphs = 95;

// A real console font written into real program bytes.
struct EmbeddedFont {
    const char* font;
    GlyphLayout layout;
    int64_t start = 0; // where its first glyph lies in the image
    ConsoleFont glyphs;
};

// Two fonts in two layouts at odd offsets, between bytes of bash and of the C library: an 8 x 14
// font at 00030001 and a 16 x 28 one further on.
struct TwoFontImage {
    // Both members are built before this body runs, so Append finds the font names and layouts in
    // place. The first slice is 0x30001 bytes long, which puts the first font at 00030001. The
    // tests rely on fonts[0] lying before fonts[1].
    TwoFontImage() {
        bytes = FileSlice("/usr/bin/bash", 0x20000, 0x30001);
        Append(fonts[0]);
        const std::vector<uint8_t> gap =
            FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x30000, 0x20003);
        bytes.insert(bytes.end(), gap.begin(), gap.end());
        Append(fonts[1]);
        const std::vector<uint8_t> tail =
            FileSlice("/usr/lib/x86_64-linux-gnu/libc.so.6", 0x60000, 40000);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
    }
    void Append(EmbeddedFont& font) {
        font.glyphs = ReadConsoleFont(font.font);
        // Taken before the insert, while the size of the image is still the offset of the table's
        // first byte. With 14 bytes a glyph, glyph 2 (character 34) then lies at start + 28.
        font.start = static_cast<int64_t>(bytes.size());
        const std::vector<uint8_t> table =
            TableBytes(font.glyphs, font.layout, kFirstGlyph, kGlyphs);
        bytes.insert(bytes.end(), table.begin(), table.end());
    }

    std::vector<uint8_t> bytes;
    std::array<EmbeddedFont, 2> fonts{
        EmbeddedFont{"Lat2-Terminus14.psf.gz", GlyphLayout::Ord(1, 14), 0, {}},
        EmbeddedFont{"Lat15-VGA28x16.psf.gz", GlyphLayout::Ord(2, 28), 0, {}}};
};

// What a jump may change, to show that a refused or cancelled one changed nothing.
struct Shown {
    int32_t page, symbol, height, width;
    std::string layout, edit1, edit2, label4;
    int widthItem, heightItem;
    bool subtitle;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class FontJumpTest : public FormTest {
protected:
    // Opens the image from its start, so both fonts lie after the current glyph.
    void OpenAtStart(const std::string& name) {
        // Open takes the page address from Edit1, so the text has to be set first. The window's
        // own start value, 00060F00, lies past both fonts and would leave none ahead.
        form->Edit1->setText(QStringLiteral("00000000"));
        Open(name);
        ASSERT_EQ(state.SymbolAddress, 0);
    }

    // Empties the log first, so Scans() and the log checks see this one key press. The lists in
    // `dialogs` are kept, so messages add up over several presses. The key goes to the focused
    // widget, as real typing would.
    void Key(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        log.clear();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : form.get(), Qt::Key_F3, modifiers);
    }
    void Next() { Key(); }
    void Previous() { Key(Qt::ShiftModifier); }

    [[nodiscard]] Shown Now() const {
        return Shown{state.PageAddress,
                     state.SymbolAddress,
                     state.GlyphHeight,
                     state.GlyphWidth,
                     state.LayoutMode,
                     Text(form->Edit1),
                     Text(form->Edit2),
                     Text(form->Label4),
                     form->RadioGroup1->ItemIndex(),
                     form->RadioGroup2->ItemIndex(),
                     form->CheckBox1->isChecked()};
    }

    // The window shows `font` as a user who found it would: its format in the controls, the page
    // and the current glyph at one of its glyphs, and that glyph drawn in the zoomed editor.
    void ExpectShowing(const EmbeddedFont& font) {
        const GlyphLayout& layout = font.layout;
        EXPECT_EQ(form->RadioGroup1->ItemIndex(), layout.ByteColumns() - 1);
        EXPECT_EQ(form->RadioGroup2->ItemIndex(), kCustom);
        EXPECT_EQ(Text(form->Edit2), std::to_string(layout.Rows()));
        EXPECT_TRUE(form->Edit2->isEnabled());
        EXPECT_EQ(state.GlyphHeight, layout.Rows());
        EXPECT_EQ(state.GlyphWidth, layout.ByteColumns());
        EXPECT_EQ(state.PageAddress, state.SymbolAddress);
        const int64_t from = state.SymbolAddress - font.start;
        // The jump may land on a later glyph than the first, so the alignment is checked: in the
        // 14-byte font an offset of 28 is glyph 2, while 30 would cut through one. A failed
        // assertion leaves this helper, not the test.
        ASSERT_EQ(from % layout.ByteCount(), 0) << "a whole number of glyphs into the font";
        const int64_t index = from / layout.ByteCount();
        // A glyph before the font can pass the remainder check, as -14 % 14 is 0, so the lower
        // bound needs its own check.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<int64_t>(kGlyphs / 2)) << "near the font's start";
        EXPECT_EQ(Text(form->Edit1), FormatAddress(state.SymbolAddress, 8));
        EXPECT_EQ(Text(form->Label4), "Symbol at : 0x" + FormatAddress(state.SymbolAddress, 8));
        const GlyphBitmap& glyph =
            font.glyphs.glyphs.at(kFirstGlyph + static_cast<std::size_t>(index));
        for (int32_t y = 0; y < layout.Height(); ++y) {
            for (int32_t x = 0; x < layout.Width(); ++x) {
                // A glyph pixel is a cell of 8 x 8 in the editor, and + 4 takes its middle, clear
                // of the grid lines at the cell's edge: pixel 3,2 is read at 28,20. The first
                // wrong pixel ends the check.
                ASSERT_EQ(EditorPixel(x * 8 + 4, y * 8 + 4), glyph.Get(x, y) ? kBlack : kWhite)
                    << "pixel " << x << "," << y << " of glyph " << index << "\n"
                    << glyph.ToText();
            }
        }
    }

    // ScriptedDialogs logs "Progress" when a progress dialog starts, so this counts the scans
    // begun since the log was last cleared. A jump that reuses the kept result gives 0.
    [[nodiscard]] int Scans() const {
        return static_cast<int>(std::count(log.begin(), log.end(), "Progress"));
    }

    TwoFontImage image;
};

TEST_F(FontJumpTest, F3GoesThroughTheFontsAndShiftF3ComesBack) {
    OpenAtStart(MakeImage(image.bytes));
    Next();
    EXPECT_EQ(Scans(), 1);
    ExpectShowing(image.fonts[0]);
    const Shown first = Now();
    EXPECT_NE(std::find(log.begin(), log.end(), "Set"), log.end()) << "the memory view redrawn";

    Next();
    EXPECT_EQ(Scans(), 0) << "the file was scanned already";
    ExpectShowing(image.fonts[1]);
    const Shown second = Now();

    Next(); // past the last font
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No font after the current glyph."});
    EXPECT_EQ(Now(), second);
    EXPECT_EQ(log, Log{"Message"}) << "nothing redrawn";

    Previous();
    EXPECT_EQ(Now(), first);
    ExpectShowing(image.fonts[0]);

    Previous(); // before the first font
    EXPECT_EQ(dialogs.messages.back(), "No font before the current glyph.");
    EXPECT_EQ(Now(), first);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(FontJumpTest, TheScanRunsOncePerOpenedFile) {
    const std::string name = MakeImage(image.bytes);
    OpenAtStart(name);
    Next();
    Next();
    Previous();
    EXPECT_EQ(dialogs.progressTexts,
              std::vector<std::string>{"Looking for fonts in " + name + "\u2026"});
    EXPECT_FALSE(dialogs.progressReports.empty());
    EXPECT_EQ(dialogs.progressReports.back().second, static_cast<int64_t>(image.bytes.size()));

    // Opening it again scans again: another program may have changed it meanwhile.
    OpenAtStart(name);
    Next();
    EXPECT_EQ(Scans(), 1);
    ExpectShowing(image.fonts[0]);
    EXPECT_EQ(dialogs.progressTexts.size(), 2u);
}

TEST_F(FontJumpTest, AFileWithoutAFontSaysSoAndChangesNothing) {
    const std::string name = MakeImage(FileSlice("/usr/bin/bash", 0x20000, 0x40001));
    Open(name);
    const Shown before = Now();
    // The plain key comes first and scans; the shifted one finds an empty result already kept. Key
    // clears the log, so the check after the loop sees just the second press: if "nothing found"
    // were taken for "not scanned yet", "Progress" would be there too.
    for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        dialogs.messages.clear();
        Key(modifiers);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No font was found in " + name + "."});
        EXPECT_EQ(Now(), before);
    }
    EXPECT_EQ(log, Log{"Message"}) << "scanned once, nothing redrawn";
}

TEST_F(FontJumpTest, CancelChangesNothingAndKeepsNothing) {
    OpenAtStart(MakeImage(image.bytes));
    const Shown before = Now();
    // ScriptedProgress stores a report before it compares: after the first one, 1 < 1 is false, so
    // Report returns false and the scan has to stop.
    dialogs.cancelProgressAt = 1;
    Next();
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(log, Log{"Progress"}) << "no box, nothing redrawn";

    // What was found before the cancel was not kept: the next jump scans the whole file.
    dialogs.cancelProgressAt.reset();
    // The limit had to be reset first: reports are counted over all dialogs of a test, so this
    // scan would be cancelled at its first report too.
    Next();
    EXPECT_EQ(Scans(), 1);
    ExpectShowing(image.fonts[0]);
}

TEST_F(FontJumpTest, TheJumpReadsTheOpenFileEvenWhenItsNameIsGone) {
    const std::string name = MakeImage(image.bytes);
    OpenAtStart(name);
    // Another program puts a file without fonts in its place.
    const std::string other = MakeImage(FileSlice("/usr/bin/bash", 0x20000, 0x40001));
    // The rename takes over the name while the form still holds the old file open. On Linux that
    // file keeps its contents until it is closed, so a scan through the open file meets the fonts,
    // and one that opened the name again would not.
    ASSERT_EQ(std::rename(other.c_str(), name.c_str()), 0);
    Next();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    ExpectShowing(image.fonts[0]);
}

TEST_F(FontJumpTest, F3WorksWhereverTheFocusIs) {
    OpenAtStart(MakeImage(image.bytes));
    Next();
    Next(); // on the second font: "Custom" is selected, so the height field takes the focus too
    const std::vector<QWidget*> controls{form->Edit1, form->Edit2, form->Button2, form->RadioGroup2,
                                         form->CheckBox1};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        // The focus may go to a child, such as a button inside RadioGroup2, so a focused
        // descendant counts as well.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return control->isAncestorOf(QApplication::focusWidget()) ||
                   QApplication::focusWidget() == control;
        }));
        Previous();
        ExpectShowing(image.fonts[0]);
        EXPECT_FALSE(form->CheckBox1->isChecked()) << "the key is not the box's";
        Next();
        ExpectShowing(image.fonts[1]);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FontJumpTest, TheMemoryViewsMenuOffersTheSameJumps) {
    OpenAtStart(MakeImage(image.bytes));
    // Opens the menu with a context menu event on the memory view and clicks the item with the
    // mouse. A failed assertion returns from the lambda only, and the test goes on.
    const auto choose = [&](const QString& item) {
        log.clear();
        const QPoint at(20, 30);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, form->Image1->mapToGlobal(at));
        QApplication::sendEvent(form->Image1, &request);
        QMenu* menu = form->PopupMenu1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QAction* chosen = nullptr;
        QStringList items;
        for (QAction* action : menu->actions()) {
            items.append(action->text());
            if (action->text().startsWith(item + QLatin1Char('\t'))) {
                chosen = action;
            }
        }
        EXPECT_EQ(items, (QStringList{QStringLiteral("Next font\tF3"),
                                      QStringLiteral("Previous font\tShift+F3")}));
        ASSERT_NE(chosen, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        // The menu may close before the jump has run. Waiting for a log entry as well keeps the
        // checks after choose from reading the old state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible() && !log.empty(); }));
    };
    choose(QStringLiteral("Next font"));
    ExpectShowing(image.fonts[0]);
    choose(QStringLiteral("Next font"));
    ExpectShowing(image.fonts[1]);
    choose(QStringLiteral("Previous font"));
    ExpectShowing(image.fonts[0]);
    // The last choice cleared the log, so this shows that it used the fonts kept from an earlier
    // one.
    EXPECT_EQ(Scans(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FontJumpTest, WithoutAFileTheKeysDoNothing) {
    Next();
    Previous();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(form->Image3->HasRaster());
}

// Which found font a jump goes to.
struct BesideCase {
    const char* name;
    // 32 bits, like the form's addresses, while a found offset has 64: some fonts can be found but
    // not jumped to.
    int32_t symbol;
    controls::JumpDirection direction;
    std::optional<int64_t> offset;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const BesideCase& c, std::ostream* out) {
    *out << c.name;
}

class FontBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(FontBesideTest, TakesTheNearestAddressableFontOnThatSide) {
    const BesideCase& c = GetParam();
    // Built in 64 bits, because 2 GiB does not fit a signed 32-bit integer. The last address a
    // jump can reach is one less, 0x7FFFFFFF.
    constexpr int64_t kTwoGiB = int64_t{1} << 31;
    std::vector<scan::FoundFont> fonts;
    for (const int64_t offset :
         {int64_t{0x100}, int64_t{0x900}, kTwoGiB - 1, kTwoGiB, kTwoGiB + 7}) {
        fonts.push_back(scan::FoundFont{offset, GlyphLayout::Ord(1, 16), 64, 0.9});
    }
    const std::optional<scan::FoundFont> found = controls::FontBeside(fonts, c.symbol, c.direction);
    EXPECT_EQ(found ? std::optional(found->offset) : std::nullopt, c.offset);
}

// A font that starts at the current address belongs to neither side: from 0x100, Next gives 0x900
// and Previous gives nothing. For the same reason Previous from 0x7FFFFFFF passes over the font
// there and gives 0x900. The case names become part of the test names, so they must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontBesideTest,
    testing::Values(
        BesideCase{"NextFromTheStart", 0, JumpDirection::Next, 0x100},
        BesideCase{"NextFromANegativeAddress", -5, JumpDirection::Next, 0x100},
        BesideCase{"NextFromAFontsStartIsTheFollowingOne", 0x100, JumpDirection::Next, 0x900},
        BesideCase{"NextFromInsideAFont", 0x101, JumpDirection::Next, 0x900},
        BesideCase{"NextReachesTheLastAddress", 0x901, JumpDirection::Next, 0x7FFFFFFF},
        BesideCase{"NothingAddressableBeyond", std::numeric_limits<int32_t>::max(),
                   JumpDirection::Next, std::nullopt},
        BesideCase{"PreviousFromTheEnd", std::numeric_limits<int32_t>::max(),
                   JumpDirection::Previous, 0x900},
        BesideCase{"PreviousFromAFontsStart", 0x900, JumpDirection::Previous, 0x100},
        BesideCase{"PreviousFromTheFirstFont", 0x100, JumpDirection::Previous, std::nullopt},
        BesideCase{"PreviousFromANegativeAddress", -1, JumpDirection::Previous, std::nullopt}),
    [](const testing::TestParamInfo<BesideCase>& info) { return std::string(info.param.name); });

// The fonts a scan would have found, given straight to the jump: layouts and offsets the scanner
// does not find in the images above.
TEST_F(FontJumpTest, ASubtitleFontTicksSubTitle) {
    OpenAtStart(MakeImage(image.bytes));
    // A filled cache stands for a finished scan, so JumpToFont goes straight to choosing a font
    // and takes offset and layout from the entry.
    controls::FontCache cache{
        std::vector<scan::FoundFont>{scan::FoundFont{0x1001, GlyphLayout::Sub(), 40, 0.9}}};
    controls::JumpToFont(*form, cache, JumpDirection::Next);
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(state.LayoutMode, "SUB");
    EXPECT_EQ(state.GlyphHeight, 36);
    EXPECT_FALSE(form->RadioGroup1->isEnabled());
    EXPECT_EQ(state.SymbolAddress, 0x1001);
    EXPECT_EQ(Text(form->Label4), "Symbol at : 0x00001001");
    EXPECT_EQ(Scans(), 0);
}

TEST_F(FontJumpTest, FontsOnlyBeyondTwoGiBAreOutOfReach) {
    const std::string name = MakeImage(image.bytes);
    OpenAtStart(name);
    const Shown before = Now();
    // This offset is one past the largest 32-bit address, so the list is not empty, yet no entry
    // can be shown. The message has to tell this apart from a file without fonts.
    controls::FontCache cache{std::vector<scan::FoundFont>{
        scan::FoundFont{int64_t{1} << 31, GlyphLayout::Ord(1, 16), 64, 0.9}}};
    controls::JumpToFont(*form, cache, JumpDirection::Next);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find(name), std::string::npos) << dialogs.messages[0];
    EXPECT_NE(dialogs.messages[0].find("beyond 2 GiB"), std::string::npos) << dialogs.messages[0];
    EXPECT_EQ(Now(), before);
}

} // namespace
} // namespace zemlo::test
