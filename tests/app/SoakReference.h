#pragma once

// Std
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zemlo::test {

// What the main window must show and the file must hold after a user's actions, worked out from
// the actions alone: its own address arithmetic, text conversions and format rules, none of the
// program's code. The soak plays the same actions on the window and on this, and compares.
class WindowReference {
public:
    // A glyph pixel's byte and bit (0 is mask 0x80), or the byte under an editor pointer.
    struct Bit {
        int32_t offset = 0;
        int32_t bit = 0;
    };
    struct Rect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        [[nodiscard]] bool Contains(int32_t x, int32_t y) const {
            return x >= 0 && y >= 0 && x < width && y < height;
        }
    };

    explicit WindowReference(std::vector<uint8_t> bytes);

    // The user's actions, each as one whole action: an error ends it (and is expected in the
    // error box), state changed before the error stays.
    void Open();
    void Set();
    void Step(int button); // 3 "+" ... 10 ">"
    void ChooseWidth(int item);
    void ChooseHeight(int item);
    void TypeCustomHeight(const std::string& text);  // typed, no Enter
    void EnterCustomHeight(const std::string& text); // typed, then Enter
    void ToggleSubTitle();
    void TypePage(const std::string& text);
    void MemoryMove(int32_t x, int32_t y);
    void MemoryClick(int32_t x, int32_t y);
    // A pointer move over the zoomed editor (also outside it while the button is held).
    void EditorMove(int32_t x, int32_t y);
    // A click in the editor at (x, y), inside it; `shown` is the colour the user sees there, so
    // a grid line or a repainted cell's outline does nothing.
    void EditorClick(int32_t x, int32_t y, uint32_t shown);

    // What the window must show.
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }
    [[nodiscard]] Rect EditorPlace() const;
    [[nodiscard]] int32_t GlyphWidthPixels() const { return sub_ ? 16 : 8 * width_; }
    [[nodiscard]] int32_t GlyphRows() const { return sub_ ? 18 : height_; }
    [[nodiscard]] Bit PixelBit(int32_t x, int32_t y) const;
    // The byte's value, none outside the file.
    [[nodiscard]] std::optional<uint8_t> ByteAt(int32_t offset) const;
    [[nodiscard]] bool PixelSet(int32_t x, int32_t y) const;
    // The editor pointer's byte and bit, with the window's reductions for a pointer outside.
    [[nodiscard]] Bit PointerBit(int32_t x, int32_t y) const;
    [[nodiscard]] static std::string StatusText(const Bit& bit);
    [[nodiscard]] const std::optional<std::string>& Status() const { return status_; }
    [[nodiscard]] bool FormatGroupsEnabled() const { return !sub_; }
    [[nodiscard]] bool CustomFieldEnabled() const { return !sub_ && heightItem_ == 4; }
    [[nodiscard]] const std::string& CustomText() const { return edit2_; }
    [[nodiscard]] const std::string& PageText() const { return edit1_; }
    [[nodiscard]] int HeightItem() const { return heightItem_; }
    [[nodiscard]] int WidthItem() const { return widthItem_; }
    [[nodiscard]] bool SubTitle() const { return sub_; }
    [[nodiscard]] int32_t Symbol() const { return symbol_; }
    [[nodiscard]] std::string Describe() const;

    // The boxes the last action showed.
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    // Conversions, each written from the rules a user reads in the README, not from the code.
    [[nodiscard]] static int32_t ParsePage(const std::string& text);
    [[nodiscard]] static std::optional<int32_t> CustomValue(const std::string& text);
    [[nodiscard]] static std::string Hex8(int32_t value);

private:
    struct ActionEnded {};
    void HeightHandler();
    void SetAction() { page_ = ParsePage(edit1_); }

    std::vector<uint8_t> bytes_;
    int32_t page_ = 0;
    int32_t symbol_ = 0;
    int32_t height_ = 20;
    int32_t width_ = 1;
    bool sub_ = false;
    int32_t selectedColumn_ = 0;
    int32_t selectedRow_ = 0;
    int32_t hoverColumn_ = 0;
    int32_t hoverRow_ = 0;
    std::string edit1_ = "00060F00";
    std::string edit2_ = "26";
    int heightItem_ = 1;
    int widthItem_ = 0;
    std::optional<std::string> status_;
};

} // namespace zemlo::test
