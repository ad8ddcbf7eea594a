/*
 * Models the window's behaviour on plain numbers and texts, so that a soak run can compare the
 * real form with it. User actions change the page, the glyph address, the format and the two field
 * texts, and the editor and status functions derive their results from these. HeightHandler is the
 * shared core of the height and subtitle actions. It throws ActionEnded when the text is no
 * integer, and the public actions catch that and keep whatever was changed before it.
 */
#include "SoakReference.h"

// GoogleTest
#include <gtest/gtest.h>

// Std
#include <array>
#include <cstdio>
#include <sstream>

namespace zemlo::test {

namespace {

constexpr std::array<int32_t, 4> kPresets{19, 20, 24, 34};
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;

// Signed 32-bit arithmetic that wraps.
int32_t Wrap(int64_t value) {
    // Going through unsigned types reduces the value modulo 2^32: 2147483648 becomes -2147483648.
    // Callers must widen to 64 bits before adding, since a signed 32-bit overflow would be
    // undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

WindowReference::WindowReference(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

// Page texts: hexadecimal digits, or "$" and digits behind blanks; anything else is page 0.
int32_t WindowReference::ParsePage(const std::string& text) {
    // The "$" goes in front of the whole text, so " 1000" becomes "$ 1000", whose blank is no
    // digit, and gives page 0, while " $1000" is accepted.
    const std::string full = text.find('$') == std::string::npos ? "$" + text : text;
    std::size_t i = 0;
    while (i < full.size() && full[i] == ' ') {
        ++i;
    }
    if (i >= full.size() || full[i] != '$') {
        return 0;
    }
    ++i;
    if (i >= full.size()) {
        return 0;
    }
    uint32_t value = 0;
    for (; i < full.size(); ++i) {
        const int digit = HexDigit(full[i]);
        // Tested before the shift by one digit: above 0x0FFFFFFF the top digit would be lost.
        // "FFFFFFFF" still passes, as do extra leading zeros.
        if (digit < 0 || value > 0x0FFFFFFFu) {
            return 0;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Texts from 80000000 up become negative pages: "FFFFF980" is -1664.
    return static_cast<int32_t>(value);
}

// The custom heights the soak types, with the value each stands for; none: no integer.
std::optional<int32_t> WindowReference::CustomValue(const std::string& text) {
    struct Known {
        const char* text;
        std::optional<int32_t> value;
    };
    static const Known kKnown[] = {
        {"6", 6},
        {"42", 42},
        {"5", 5},
        {"43", 43},
        {"20", 20},
        {" 30", 30}, // leading blanks are skipped
        {"$1E", 30},
        {"0x10", 16},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"26 ", std::nullopt}, // nothing may follow
        {"-7", -7},
        {"99999999999", std::nullopt}, // beyond 32 bits
        {"abc", std::nullopt},
        {"26", 26},
        {"36", 36},
        {"1.5", std::nullopt},
    };
    for (const Known& known : kKnown) {
        if (text == known.text) {
            return known.value;
        }
    }
    // A new text in the soak needs a row in the table; until then the test fails here and the text
    // counts as no integer.
    ADD_FAILURE() << "the soak typed \"" << text << "\", which the reference does not know";
    return std::nullopt;
}

std::string WindowReference::Hex8(int32_t value) {
    char text[16];
    // The unsigned cast prints a negative address as its bit pattern in exactly eight digits, so
    // the buffer is large enough.
    std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(value));
    return text;
}

void WindowReference::Open() {
    SetAction();
    // The glyph starts at the page itself; the selected strip is not added.
    symbol_ = ParsePage(edit1_);
}

void WindowReference::Set() {
    SetAction();
}

void WindowReference::Step(int button) {
    // The memory view holds 16 columns of 6 strips, 96 in all, each height_ bytes long.
    const int32_t pageStep = Wrap(int64_t{96} * height_);
    const int32_t glyphStep = Wrap(int64_t{height_} * width_);
    const auto movePage = [&](int64_t by, bool withGlyph) {
        page_ = Wrap(int64_t{page_} + by);
        if (withGlyph) {
            symbol_ = Wrap(int64_t{symbol_} + by);
        }
        // Written before SetAction, so a page typed but not applied is replaced.
        edit1_ = Hex8(page_);
        SetAction();
    };
    switch (button) {
    case 2:
        SetAction();
        break;
    case 3:
        movePage(pageStep, false);
        break;
    case 4:
        movePage(-int64_t{pageStep}, false);
        break;
    case 5:
        movePage(1, true);
        break;
    case 6:
        movePage(-1, true);
        break;
    case 7:
        symbol_ = Wrap(int64_t{symbol_} - glyphStep);
        break;
    case 8:
        symbol_ = Wrap(int64_t{symbol_} + glyphStep);
        break;
    case 9:
        symbol_ = Wrap(int64_t{symbol_} - height_);
        break;
    case 10:
        symbol_ = Wrap(int64_t{symbol_} + height_);
        break;
    default:
        break;
    }
}

void WindowReference::ChooseWidth(int item) {
    if (sub_ || item == widthItem_) {
        return; // a disabled group, or the item already chosen
    }
    widthItem_ = item;
    // The width counts byte columns, so item 3 means 4. Neither address depends on it here.
    width_ = item + 1;
}

void WindowReference::HeightHandler() {
    if (heightItem_ == 4) {
        const std::optional<int32_t> value = CustomValue(edit2_);
        if (!value) {
            errors.push_back("'" + edit2_ + "' is not a valid integer value.");
            // Leaves before the height, the glyph address or the page is touched; just the error
            // has been noted.
            throw ActionEnded{};
        }
        height_ = *value;
        if (height_ < 6 || height_ > 42) {
            // Recorded before edit2_ is replaced, because the message quotes what was typed. A
            // typed "43" is named in it and then becomes 26.
            warnings.push_back("Value " + edit2_ + " is invalid.\n\rMust be between 6 and 42.");
            edit2_ = "26";
            height_ = 26;
        }
    } else {
        height_ = kPresets[static_cast<std::size_t>(heightItem_)];
    }
    // Strips run down the columns, six in each: column 2, row 3 is strip 15, which at height 20
    // lies 300 bytes after the page. It uses the page stored before SetAction runs.
    symbol_ = Wrap(int64_t{page_} + (int64_t{6} * selectedColumn_ + selectedRow_) * height_);
    SetAction();
}

void WindowReference::ChooseHeight(int item) {
    if (sub_ || item == heightItem_) {
        return;
    }
    // Set outside the try block, so the item stays chosen even when the custom text fails.
    heightItem_ = item;
    try {
        HeightHandler();
    } catch (const ActionEnded&) {
    }
}

void WindowReference::TypeCustomHeight(const std::string& text) {
    // A disabled field takes no keys, so the text stays unchanged.
    if (CustomFieldEnabled()) {
        edit2_ = text;
    }
}

void WindowReference::EnterCustomHeight(const std::string& text) {
    if (!CustomFieldEnabled()) {
        return;
    }
    edit2_ = text;
    try {
        HeightHandler();
    } catch (const ActionEnded&) {
    }
}

void WindowReference::ToggleSubTitle() {
    try {
        if (!sub_) {
            // Set first, so an error further down leaves the layout as SUB with the later steps
            // undone.
            sub_ = true;
            if (heightItem_ != 4) {
                heightItem_ = 4;
                // Reads the text as the user left it: "5" adds a warning, and "abc" ends the
                // action before the width and "36" are set.
                HeightHandler();
            }
            if (widthItem_ != 0) {
                widthItem_ = 0;
                width_ = 1;
            }
            edit2_ = "36";
            // Runs even if the item was Custom already, so the height becomes 36 in every tick
            // that gets this far.
            HeightHandler();
        } else {
            sub_ = false;
            // The height item is 4 here, since ticking sets it before anything can fail and
            // ChooseHeight is blocked while sub_ is set. The height therefore comes from edit2_.
            HeightHandler();
        }
    } catch (const ActionEnded&) {
    }
}

void WindowReference::TypePage(const std::string& text) {
    edit1_ = text;
}

void WindowReference::MemoryMove(int32_t x, int32_t y) {
    // Division truncates toward zero, so x from -7 to -1 still gives column 0.
    hoverColumn_ = x / 8;
    // HeightHandler leaves a preset or a value from 6 to 42, so it never makes this divisor zero.
    hoverRow_ = y / height_;
}

void WindowReference::MemoryClick(int32_t x, int32_t y) {
    // The hover position follows the pointer even when the release below turns out not to be a
    // click.
    MemoryMove(x, y);
    if (x < 0 || y < 0 || x >= 128 || y >= 6 * height_) {
        return; // released outside the view, 6 H tall: no click
    }
    selectedColumn_ = hoverColumn_;
    selectedRow_ = hoverRow_;
    // A click takes up the text in Edit1, so a typed page applies without Button2. The glyph
    // address must be computed after it.
    page_ = ParsePage(edit1_);
    symbol_ = Wrap(int64_t{page_} + (int64_t{6} * selectedColumn_ + selectedRow_) * height_);
}

void WindowReference::EditorMove(int32_t x, int32_t y) {
    status_ = StatusText(PointerBit(x, y));
}

void WindowReference::EditorClick(int32_t x, int32_t y, uint32_t shown) {
    const Bit under = PixelBit(x / 8, y / 8);
    // Updated before the colour and file checks, so a click that writes nothing still changes the
    // status.
    status_ = StatusText(under);
    if (shown != kBlackPixel && shown != kWhitePixel) {
        return; // a grid line or an outline: nothing happens
    }
    if (!ByteAt(under.offset)) {
        return; // outside the file nothing is written
    }
    // Bit 0 is the leftmost pixel: bit 3 gives the mask 0x10.
    const auto mask = static_cast<uint8_t>(0x80u >> under.bit);
    uint8_t& byte = bytes_[static_cast<std::size_t>(under.offset)];
    // The click inverts what was shown: white sets the bit, black clears it. With the mask 0x10,
    // 0x0F becomes 0x1F.
    byte = shown == kWhitePixel ? static_cast<uint8_t>(byte | mask)
                                : static_cast<uint8_t>(byte & ~mask);
}

WindowReference::Rect WindowReference::EditorPlace() const {
    const int32_t width = sub_ ? 128 : 64 * width_;
    const int32_t height = sub_ ? 144 : 8 * height_;
    // Centred on (132, 280) in both layouts: width 1 and height 20 give 64 by 160 at (100, 200).
    return {132 - width / 2, 280 - height / 2, width, height};
}

// Takes glyph pixels, not screen pixels. At height 20, pixel (9, 3) in ORD is byte 20 + 3 = 23,
// bit 1; in SUB it is byte 2 * 3 + 1 = 7, bit 1.
WindowReference::Bit WindowReference::PixelBit(int32_t x, int32_t y) const {
    // ORD: byte columns side by side, each H bytes top to bottom; SUB: two bytes a row.
    const int64_t offset = sub_ ? int64_t{symbol_} + 2 * int64_t{y} + x / 8
                                : int64_t{symbol_} + int64_t{x / 8} * height_ + y;
    return {Wrap(offset), x % 8};
}

std::optional<uint8_t> WindowReference::ByteAt(int32_t offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) {
        return std::nullopt;
    }
    return bytes_[static_cast<std::size_t>(offset)];
}

bool WindowReference::PixelSet(int32_t x, int32_t y) const {
    const Bit bit = PixelBit(x, y);
    // Bytes outside the file read as 0, so their pixels count as unset.
    return (ByteAt(bit.offset).value_or(0) & (0x80u >> bit.bit)) != 0;
}

WindowReference::Bit WindowReference::PointerBit(int32_t x, int32_t y) const {
    // Row and byte column reduced to 8 bits (-1 is 255); the bit is not reduced.
    const int64_t row = static_cast<uint8_t>(y / 8);
    // Inside the view this agrees with PixelBit. At x = -64 the column is -1, taken as 255, and
    // the bit below becomes (-64 - 16320) / 8 = -2048.
    const int64_t column = static_cast<uint8_t>(x / 64);
    const int64_t offset =
        sub_ ? int64_t{symbol_} + 2 * row + column : int64_t{symbol_} + row + column * height_;
    return {Wrap(offset), static_cast<int32_t>((int64_t{x} - 64 * column) / 8)};
}

std::string WindowReference::StatusText(const Bit& bit) {
    return "Address 0x" + Hex8(bit.offset) + " Bit - " + std::to_string(bit.bit);
}

std::string WindowReference::Describe() const {
    std::ostringstream out;
    out << (sub_ ? "SUB" : "ORD") << " W " << width_ << " H " << height_ << " S 0x" << Hex8(symbol_)
        << " P 0x" << Hex8(page_) << " Edit1 \"" << edit1_ << "\" Edit2 \"" << edit2_
        << "\" height item " << heightItem_ << " width item " << widthItem_;
    return out.str();
}

} // namespace zemlo::test
