// Copy and paste of a glyph in the real window, through the application's clipboard.

#include "FormFixture.h"

#include "controls/EditCommand.h"
#include "controls/GlyphClipboard.h"
#include "model/GlyphBitmap.h"

// Qt
#include <QClipboard>
#include <QMimeData>

namespace zemlo::test {
namespace {

// Opening a file shows the glyph at this offset, so the test files hold their pictures here and
// must be longer than it.
constexpr int32_t kStartPage = 0x00060F00;
constexpr int32_t kGlyph = 20; // bytes of the default 8 x 20 glyph

// A file whose glyph at the start page is a picture and whose next glyph equals it but in
// `differing` rows.
std::vector<uint8_t> TwoGlyphs(std::size_t size, const std::vector<int>& differing) {
    std::vector<uint8_t> bytes(size, 0);
    for (int r = 0; r < kGlyph; ++r) {
        // Row r repeats its number in both hex digits: row 3 is 0x33, row 15 is 0xFF, and row 16
        // starts again at 0x00.
        const auto value = static_cast<uint8_t>(0x11 * (r % 16));
        bytes[kStartPage + r] = value;
        bytes[kStartPage + kGlyph + r] = value;
    }
    for (const int r : differing) {
        // XOR with a nonzero value always changes the byte, so a row listed once is sure to
        // differ; row 3 becomes 0x33 ^ 0xA5 = 0x96.
        bytes[kStartPage + kGlyph + r] ^= 0xA5;
    }
    return bytes;
}

// Opens a file made from given bytes, sends Ctrl shortcuts to the focused widget and reads the
// file back. Key and Bytes rely on OpenBytes having run: it activates the window and stores the
// file name.
class ClipboardTest : public FormTest {
protected:
    void OpenBytes(const std::vector<uint8_t>& bytes) {
        name = MakeImage(bytes);
        Open(name);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A text field would take Ctrl+C and Ctrl+V for its own text, so the focus goes to a
        // button.
        form->Button1->setFocus();
    }

    void Key(Qt::Key key) {
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    // Offers data as another program would; the clipboard owns it.
    static void Offer(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

    // Reads the file again on each call, so it shows what was really written. The range must lie
    // inside the file.
    [[nodiscard]] std::vector<uint8_t> Bytes(int32_t from, int32_t count) const {
        const std::vector<uint8_t> all = ReadAll(name);
        return {all.begin() + from, all.begin() + from + count};
    }

    std::string name;
};

TEST_F(ClipboardTest, CopyOffersTheGlyphAsA1BitPngAndAsText) {
    OpenBytes(TwoGlyphs(kStartPage + 0x1000, {}));
    Key(Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    // Decoding the offered bytes tests the PNG itself rather than an image object the clipboard
    // may also carry.
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    ASSERT_EQ(png.size(), QSize(8, 20));
    EXPECT_EQ(png.depth(), 1);
    std::string text;
    for (int r = 0; r < kGlyph; ++r) {
        const auto value = static_cast<uint8_t>(0x11 * (r % 16));
        for (int x = 0; x < 8; ++x) {
            // Bit 7 is the leftmost pixel.
            const bool set = (value & (0x80 >> x)) != 0;
            EXPECT_EQ(png.pixelColor(x, r), set ? QColor(Qt::black) : QColor(Qt::white))
                << x << "," << r;
            text.push_back(set ? '#' : '.');
        }
        text.push_back('\n');
    }
    EXPECT_EQ(data->text().toStdString(), text);
    EXPECT_TRUE(log.empty()); // a copy draws nothing
}

TEST_F(ClipboardTest, PasteWritesOnlyTheBytesThatChangeAsOneUndoStep) {
    const std::vector<uint8_t> bytes = TwoGlyphs(kStartPage + 0x1000, {3, 7, 19});
    OpenBytes(bytes);
    Key(Qt::Key_C);
    Click(form->Button8); // ">>": the next glyph
    form->Button1->setFocus();
    Key(Qt::Key_V);
    EXPECT_EQ(log, (Log{"ShowPreview", "ShowEditor", "MemoryView"}));
    EXPECT_EQ(Bytes(kStartPage + kGlyph, kGlyph), Bytes(kStartPage, kGlyph));
    ASSERT_EQ(state.History.UndoCount(), 1u);
    const Edit& step = *state.History.NextUndo();
    // The glyphs differ in rows 3, 7 and 19 only, so three of the 20 bytes are recorded, in
    // ascending offset.
    ASSERT_EQ(step.bytes.size(), 3u);
    EXPECT_EQ(step.bytes[0].offset, kStartPage + kGlyph + 3);
    EXPECT_EQ(step.bytes[2].offset, kStartPage + kGlyph + 19);
    // Row 3 shows the pasted byte 0x33 (00110011).
    EXPECT_EQ(EditorPixel(4, 3 * 8 + 4), kWhite);
    EXPECT_EQ(EditorPixel(20, 3 * 8 + 4), kBlack);
    Key(Qt::Key_Z);
    EXPECT_EQ(ReadAll(name), bytes);
}

TEST_F(ClipboardTest, AnImageFromAnotherProgramPastesItsTopLeftDarkPixels) {
    OpenBytes(std::vector<uint8_t>(kStartPage + 0x1000, 0));
    // 10 x 25, larger than the glyph: what lies right of x 7 or below row 19 is not used.
    QImage picture(10, 25, QImage::Format_ARGB32);
    // Black all over, so a row taken from below the glyph would set bits in the next one, whose
    // first byte is checked at the end.
    picture.fill(Qt::black);
    const std::vector<std::pair<QColor, bool>> row0{
        {QColor(127, 127, 127), true},  // luminance 127: dark
        {QColor(128, 128, 128), false}, // 128: light
        {QColor(255, 0, 0), true},      // pure red: luminance 87
        {QColor(0, 255, 16), false},    // green with a little blue: luminance 130
        {QColor(0, 0, 0, 0), false},    // transparent: the white under it
        {QColor(0, 0, 0, 129), true},   // black at about half cover: just dark
        {QColor(255, 255, 255), false}, // white
        {QColor(0, 0, 0), true},        // black
    };
    for (std::size_t x = 0; x < row0.size(); ++x) {
        picture.setPixelColor(static_cast<int>(x), 0, row0[x].first);
    }
    picture.setPixelColor(0, 1, Qt::white);
    auto* data = new QMimeData;
    data->setImageData(picture);
    Offer(data);
    Key(Qt::Key_V);
    // Row 0 reads dark, light, dark, light, light, dark, light, dark: 10100101 = 0xA5. Row 1 has
    // only its first pixel white, 0x7F, and row 2 is all black.
    EXPECT_EQ(Bytes(kStartPage, 3), (std::vector<uint8_t>{0xA5, 0x7F, 0xFF}));
    EXPECT_EQ(Bytes(kStartPage + kGlyph, 1), std::vector<uint8_t>{0x00}); // rows 20+ unused
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ClipboardTest, GlyphTextPastesItsPixelsAndKeepsTheRestOfTheGlyph) {
    OpenBytes(TwoGlyphs(kStartPage + 0x1000, {}));
    const std::vector<uint8_t> before = Bytes(kStartPage, kGlyph);
    Offer([] {
        auto* data = new QMimeData;
        data->setText(QStringLiteral("#..#\n####\n"));
        return data;
    }());
    Key(Qt::Key_V);
    std::vector<uint8_t> expected = before;
    // "#..#" is 1001, hence 0x90 in the high half. Row 0 goes from 0x00 to 0x90 and row 1 from
    // 0x11 to 0xF1; rows 2 to 19 are unchanged.
    expected[0] = static_cast<uint8_t>((before[0] & 0x0F) | 0x90); // 4 pixels wide: the right
    expected[1] = static_cast<uint8_t>((before[1] & 0x0F) | 0xF0); // half of each row stays
    EXPECT_EQ(Bytes(kStartPage, kGlyph), expected);
}

TEST_F(ClipboardTest, PastePastTheEndLeavesThoseBytesOutAndSaysHowMany) {
    OpenBytes(std::vector<uint8_t>(kStartPage + 15, 0)); // rows 15 to 19 lie past the end
    Offer([] {
        auto* data = new QMimeData;
        // Twenty x characters, each replaced by a full row of eight set pixels, make a complete 8
        // x 20 glyph.
        data->setText(QString::fromStdString(std::string(20, 'x'))
                          .replace(QLatin1Char('x'), QStringLiteral("########\n")));
        return data;
    }());
    Key(Qt::Key_V);
    EXPECT_EQ(dialogs.warnings,
              std::vector<std::string>{
                  "5 bytes of the pasted glyph lie outside the file and were not written."});
    const std::vector<uint8_t> after = ReadAll(name);
    // Asserted first, since Bytes below needs 15 bytes after the start page.
    ASSERT_EQ(after.size(), static_cast<std::size_t>(kStartPage + 15)); // never grown
    EXPECT_EQ(Bytes(kStartPage, 15), std::vector<uint8_t>(15, 0xFF));
    EXPECT_EQ(controls::LeftOutWarning(1),
              "1 byte of the pasted glyph lies outside the file and was not written.");
}

// A refused paste must leave both the file and the undo history as they were.
TEST_F(ClipboardTest, AnythingElseOnTheClipboardIsRefusedWithAMessage) {
    const std::vector<uint8_t> bytes = TwoGlyphs(kStartPage + 0x1000, {});
    OpenBytes(bytes);
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    Key(Qt::Key_V);
    EXPECT_EQ(dialogs.errors,
              std::vector<std::string>{"The clipboard holds no image and no glyph text to paste."});
    EXPECT_EQ(ReadAll(name), bytes);
    EXPECT_EQ(state.History.UndoCount(), 0u);
}

TEST_F(ClipboardTest, CopyAndPasteRoundTripInTheSubtitleLayout) {
    std::vector<uint8_t> bytes(kStartPage + 0x1000, 0);
    for (int i = 0; i < 36; ++i) {
        // Values run from 1 to 35 * 7 + 1 = 246, all different and none zero, so a lost or
        // misplaced byte shows up.
        bytes[kStartPage + i] = static_cast<uint8_t>(i * 7 + 1);
    }
    OpenBytes(bytes);
    Tick();
    form->Button1->setFocus();
    Key(Qt::Key_C);
    EXPECT_EQ(controls::GlyphFromMimeData(*QGuiApplication::clipboard()->mimeData()),
              controls::CurrentGlyph(state));
    Click(form->Button10); // ">": 36 bytes on, an empty glyph
    form->Button1->setFocus();
    Key(Qt::Key_V);
    // The target was zero before the paste, so equality means that all 36 bytes were written.
    EXPECT_EQ(Bytes(kStartPage + 36, 36), Bytes(kStartPage, 36));
}

} // namespace
} // namespace zemlo::test
