// A long seeded random run of user actions on the real window (mouse, keyboard between a move
// and a click, format choices that end in an error), checked after every action against an
// independent reference of what the window must show (SoakReference.h): the whole file, the
// zoomed editor's and the preview's cells read back from their rasters under the reference's
// layout, the editor's place, the status line, the format controls and every box shown.
#include "FormFixture.h"
#include "SoakReference.h"

// Std
#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>

namespace zemlo::test {
namespace {

enum class Kind {
    EditorMove,
    EditorClick,
    EditorDoubleClick,
    EditorDrag,
    RestingClick, // a click where the pointer rests, with no move since whatever came before
    MemoryMove,
    MemoryClick,
    Button,
    SpaceOnButton, // the button takes the focus, then Space
    Width,
    Height,
    ArrowInGroup, // the focus in a radio group, then an arrow key
    CustomHeight, // typed into Edit2, then Enter
    CustomText,   // typed into Edit2, no Enter
    SubTitle,
    PageText,
    AboutOpen,
    AboutClose,
    Reopen,
};

struct Action {
    explicit Action(Kind what, int first = 0, int second = 0, std::string typed = {})
        : kind(what), a(first), b(second), text(std::move(typed)) {}

    Kind kind;
    int a; // x, button number, item, group
    int b; // y, arrow direction
    std::string text;
};

std::string Describe(const Action& action) {
    std::ostringstream out;
    static const char* const names[] = {"EditorMove",   "EditorClick",  "EditorDoubleClick",
                                        "EditorDrag",   "RestingClick", "MemoryMove",
                                        "MemoryClick",  "Button",       "SpaceOnButton",
                                        "Width",        "Height",       "ArrowInGroup",
                                        "CustomHeight", "CustomText",   "SubTitle",
                                        "PageText",     "AboutOpen",    "AboutClose",
                                        "Reopen"};
    out << names[static_cast<int>(action.kind)] << "(" << action.a << ", " << action.b;
    if (!action.text.empty() || action.kind == Kind::CustomHeight ||
        action.kind == Kind::CustomText) {
        out << ", \"" << action.text << '"';
    }
    out << ")";
    return out.str();
}

std::vector<Action> RandomActions(uint32_t seed, int count) {
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Every text here is known to the reference's table of custom heights.
    const std::vector<std::string> heights{"6",   "42",  "5",           "43",  "20",
                                           " 30", "$1E", "0x10",        "x",   "",
                                           "26 ", "-7",  "99999999999", "abc", "1.5"};
    const std::vector<std::string> pages{"0",        "00000100", "$40",     "1F00",
                                         "FFFFFF00", "7FFFFFF0", "zz",      " 10",
                                         "1000",     "80000000", "00001700"};
    const auto anyOf = [&](const std::vector<std::string>& texts) {
        return texts[static_cast<std::size_t>(pick(0, static_cast<int>(texts.size()) - 1))];
    };
    std::vector<Action> actions;
    for (int i = 0; i < count; ++i) {
        const int roll = pick(0, 99);
        Action action(Kind::EditorMove);
        if (roll < 18) {
            action = Action(Kind::EditorMove, pick(-10, 265), pick(-10, 345));
        } else if (roll < 33) {
            action = Action(Kind::EditorClick, pick(0, 255), pick(0, 335));
        } else if (roll < 35) {
            action = Action(Kind::EditorDoubleClick, pick(0, 255), pick(0, 335));
        } else if (roll < 37) {
            action = Action(Kind::EditorDrag, pick(-80, 330), pick(-80, 400));
        } else if (roll < 45) {
            action = Action(Kind::RestingClick);
        } else if (roll < 48) {
            action = Action(Kind::MemoryMove, pick(0, 127), pick(0, 260));
        } else if (roll < 51) {
            action = Action(Kind::MemoryClick, pick(0, 127), pick(0, 260));
        } else if (roll < 62) {
            action = Action(Kind::Button, pick(2, 10));
        } else if (roll < 68) {
            action = Action(Kind::SpaceOnButton, pick(2, 10));
        } else if (roll < 72) {
            action = Action(Kind::Width, pick(0, 3));
        } else if (roll < 76) {
            action = Action(Kind::Height, pick(0, 4));
        } else if (roll < 80) {
            action = Action(Kind::ArrowInGroup, pick(0, 1), pick(0, 1) == 0 ? -1 : 1);
        } else if (roll < 84) {
            action = Action(Kind::CustomHeight, 0, 0, anyOf(heights));
        } else if (roll < 86) {
            action = Action(Kind::CustomText, 0, 0, anyOf(heights));
        } else if (roll < 87) {
            // A format change that ends in an error half-way: Custom gets a text that is no
            // integer, a preset height keeps it in Edit2, and SubTitle runs into it.
            actions.emplace_back(Kind::Height, 4);
            actions.emplace_back(Kind::CustomHeight, 0, 0, pick(0, 1) == 0 ? "abc" : "1.5");
            actions.emplace_back(Kind::Height, pick(0, 3));
            action = Action(Kind::SubTitle);
        } else if (roll < 90) {
            action = Action(Kind::SubTitle);
        } else if (roll < 95) {
            action = Action(Kind::PageText, 0, 0, anyOf(pages));
        } else if (roll < 97) {
            action = Action(pick(0, 1) == 0 ? Kind::AboutOpen : Kind::AboutClose);
        } else {
            action = Action(Kind::Reopen);
        }
        actions.push_back(action);
    }
    return actions;
}

constexpr std::size_t kFileSize = 6000;

bool InsideACell(int x, int y) {
    return x % 8 >= 1 && x % 8 <= 6 && y % 8 >= 1 && y % 8 <= 6;
}

std::string Hex(uint32_t colour) {
    std::ostringstream out;
    out << std::hex << colour;
    return out.str();
}

// One run of the actions on a fresh window and a fresh file; the first broken rule, or none.
class SoakRun {
public:
    explicit SoakRun(uint32_t seed) : dialogs_(log_), reference_(RandomBytes(seed)) {
        name_ = dir_.Write("soak.bin", reference_.Bytes());
        form_ = std::make_unique<TForm1>(state_, QStringLiteral("zemlofont"), &dialogs_);
        form_->Edit1->setText(QStringLiteral("0"));
        reference_.TypePage("0");
        form_->show();
        Act(Action(Kind::Reopen));
    }

    std::optional<std::string> Play(const std::vector<Action>& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (std::optional<std::string> broken = Step(actions[i])) {
                return "action " + std::to_string(i) + " " + Describe(actions[i]) + ": " + *broken +
                       "\n  reference: " + reference_.Describe();
            }
        }
        return std::nullopt;
    }

private:
    static std::vector<uint8_t> RandomBytes(uint32_t seed) {
        std::mt19937 random(seed ^ 0x5EEDu);
        std::vector<uint8_t> bytes(kFileSize);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        return bytes;
    }

    QPushButton* ButtonNumber(int number) const {
        QPushButton* buttons[] = {nullptr,        nullptr,        form_->Button2, form_->Button3,
                                  form_->Button4, form_->Button5, form_->Button6, form_->Button7,
                                  form_->Button8, form_->Button9, form_->Button10};
        return buttons[number];
    }

    // The pointer over the editor, in the editor's pixels of the moment; it rests where the
    // last move left it (in window coordinates) while the editor may move under it.
    void PointerTo(QPoint inEditor) {
        const WindowReference::Rect place = reference_.EditorPlace();
        pointer_ = QPoint(place.left, place.top) + inEditor;
    }
    [[nodiscard]] std::optional<QPoint> RestingPointer() const {
        if (!pointer_) {
            return std::nullopt;
        }
        const WindowReference::Rect place = reference_.EditorPlace();
        return *pointer_ - QPoint(place.left, place.top);
    }

    // The colour a user sees at the spot: the reference's own inside a cell, the screen on the
    // cell borders (grid lines and the outlines of repainted cells).
    uint32_t Shown(QPoint at) const {
        if (InsideACell(at.x(), at.y())) {
            return reference_.PixelSet(at.x() / 8, at.y() / 8) ? kBlack : kWhite;
        }
        return form_->Image3->raster().Pixel(at.x(), at.y());
    }

    // A press and release at the spot, without a move before it; the reference learns of the
    // click when it lands inside the editor.
    void ClickHere(QPoint at, bool twice) {
        const bool inside = reference_.EditorPlace().Contains(at.x(), at.y());
        const uint32_t shown = inside ? Shown(at) : 0;
        test::Press(form_->Image3, at);
        Release(form_->Image3, at);
        if (twice) { // the second press of a double click makes no click
            test::Press(form_->Image3, at, QEvent::MouseButtonDblClick);
            Release(form_->Image3, at);
        }
        if (inside) {
            reference_.EditorClick(at.x(), at.y(), shown);
        }
    }

    void MoveOverEditor(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        MoveTo(form_->Image3, at, held);
        reference_.EditorMove(at.x(), at.y());
        PointerTo(at);
    }

    void Act(const Action& action) {
        const QPoint at(action.a, action.b);
        switch (action.kind) {
        case Kind::EditorMove:
            MoveOverEditor(at);
            break;
        case Kind::EditorClick:
        case Kind::EditorDoubleClick:
            MoveOverEditor(at);
            ClickHere(at, action.kind == Kind::EditorDoubleClick);
            break;
        case Kind::EditorDrag: // pressed inside, released where it was dragged to
            MoveOverEditor({4, 4});
            test::Press(form_->Image3, {4, 4});
            MoveOverEditor(at, Qt::LeftButton);
            if (reference_.EditorPlace().Contains(at.x(), at.y())) {
                const uint32_t shown = Shown(at);
                Release(form_->Image3, at);
                reference_.EditorClick(at.x(), at.y(), shown);
            } else {
                Release(form_->Image3, at);
            }
            break;
        case Kind::RestingClick:
            // Only where the pointer rests on the editor; elsewhere it would click another control.
            if (const std::optional<QPoint> here = RestingPointer();
                here && reference_.EditorPlace().Contains(here->x(), here->y())) {
                ClickHere(*here, false);
            }
            break;
        case Kind::MemoryMove:
            MoveTo(form_->Image1, at);
            reference_.MemoryMove(at.x(), at.y());
            break;
        case Kind::MemoryClick:
            ClickAt(form_->Image1, at);
            reference_.MemoryClick(at.x(), at.y());
            break;
        case Kind::Button:
            ButtonNumber(action.a)->click();
            reference_.Step(action.a);
            break;
        case Kind::SpaceOnButton:
            ButtonNumber(action.a)->setFocus();
            QTest::keyClick(ButtonNumber(action.a), Qt::Key_Space);
            reference_.Step(action.a);
            break;
        case Kind::Width:
            form_->RadioGroup1->Item(action.a)->click();
            reference_.ChooseWidth(action.a);
            break;
        case Kind::Height:
            form_->RadioGroup2->Item(action.a)->click();
            reference_.ChooseHeight(action.a);
            break;
        case Kind::ArrowInGroup: {
            if (!reference_.FormatGroupsEnabled()) {
                break; // a disabled group takes no focus
            }
            RadioGroup* group = action.a == 0 ? form_->RadioGroup1 : form_->RadioGroup2;
            const int count = action.a == 0 ? 4 : 5;
            const int item = action.a == 0 ? reference_.WidthItem() : reference_.HeightItem();
            group->Item(item)->setFocus();
            QTest::keyClick(group->Item(item), action.b < 0 ? Qt::Key_Up : Qt::Key_Down);
            const int next = (item + action.b + count) % count;
            if (action.a == 0) {
                reference_.ChooseWidth(next);
            } else {
                reference_.ChooseHeight(next);
            }
            break;
        }
        case Kind::CustomHeight:
        case Kind::CustomText:
            if (reference_.CustomFieldEnabled()) {
                form_->Edit2->setText(QString::fromStdString(action.text));
                if (action.kind == Kind::CustomHeight) {
                    QTest::keyClick(form_->Edit2, Qt::Key_Return);
                    reference_.EnterCustomHeight(action.text);
                } else {
                    reference_.TypeCustomHeight(action.text);
                }
            }
            break;
        case Kind::SubTitle:
            form_->CheckBox1->click();
            reference_.ToggleSubTitle();
            break;
        case Kind::PageText:
            form_->Edit1->setText(QString::fromStdString(action.text));
            reference_.TypePage(action.text);
            break;
        case Kind::AboutOpen:
            form_->Image4Click();
            break;
        case Kind::AboutClose:
            form_->Form2->close();
            break;
        case Kind::Reopen:
            dialogs_.files.emplace_back(name_);
            form_->Button1->click();
            reference_.Open();
            break;
        }
    }

    std::optional<std::string> Step(const Action& action) {
        dialogs_.errors.clear();
        dialogs_.warnings.clear();
        reference_.errors.clear();
        reference_.warnings.clear();
        Act(action);
        // What the file holds and what the glyph views show come first: they are what a fault
        // costs the user.
        for (const auto& check : {&SoakRun::CheckBoxes, &SoakRun::CheckFile, &SoakRun::CheckEditor,
                                  &SoakRun::CheckPreview, &SoakRun::CheckControls}) {
            if (std::optional<std::string> broken = (this->*check)()) {
                return broken;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckBoxes() const {
        if (dialogs_.errors != reference_.errors) {
            return "error boxes " + Joined(dialogs_.errors) + ", the reference expects " +
                   Joined(reference_.errors);
        }
        if (dialogs_.warnings != reference_.warnings) {
            return "warning boxes " + Joined(dialogs_.warnings) + ", the reference expects " +
                   Joined(reference_.warnings);
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckFile() const {
        if (state_.FontFile == nullptr) {
            return std::string("the file is no longer open");
        }
        const std::vector<uint8_t> actual = ReadAll(name_);
        if (actual.size() != kFileSize) {
            return "the file is " + std::to_string(actual.size()) + " bytes long";
        }
        for (std::size_t i = 0; i < kFileSize; ++i) {
            if (actual[i] != reference_.Bytes()[i]) {
                return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) +
                       ", the reference says " + std::to_string(reference_.Bytes()[i]);
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckControls() const {
        const auto differs = [](const char* what, auto actual, auto expected) {
            std::ostringstream out;
            out << what << " is " << actual << ", the reference says " << expected;
            return std::optional<std::string>(out.str());
        };
        if (form_->RadioGroup1->ItemIndex() != reference_.WidthItem()) {
            return differs("the Width item", form_->RadioGroup1->ItemIndex(),
                           reference_.WidthItem());
        }
        if (form_->RadioGroup2->ItemIndex() != reference_.HeightItem()) {
            return differs("the Height item", form_->RadioGroup2->ItemIndex(),
                           reference_.HeightItem());
        }
        if (form_->CheckBox1->isChecked() != reference_.SubTitle()) {
            return differs("SubTitle ticked", form_->CheckBox1->isChecked(), reference_.SubTitle());
        }
        // What can be chosen is what a choice will change.
        if (form_->RadioGroup1->isEnabled() != reference_.FormatGroupsEnabled() ||
            form_->RadioGroup2->isEnabled() != reference_.FormatGroupsEnabled()) {
            return differs("the Width and Height groups enabled",
                           form_->RadioGroup1->isEnabled() && form_->RadioGroup2->isEnabled(),
                           reference_.FormatGroupsEnabled());
        }
        if (form_->Edit2->isEnabled() != reference_.CustomFieldEnabled()) {
            return differs("Edit2 enabled", form_->Edit2->isEnabled(),
                           reference_.CustomFieldEnabled());
        }
        if (Text(form_->Edit2) != reference_.CustomText()) {
            return differs("Edit2", Text(form_->Edit2), reference_.CustomText());
        }
        if (Text(form_->Edit1) != reference_.PageText()) {
            return differs("Edit1", Text(form_->Edit1), reference_.PageText());
        }
        const std::string symbol = "Symbol at : 0x" + WindowReference::Hex8(reference_.Symbol());
        if (Text(form_->Label4) != symbol) {
            return differs("Label4", Text(form_->Label4), symbol);
        }
        if (reference_.Status() && Text(form_->Label2) != *reference_.Status()) {
            return differs("the status line", Text(form_->Label2), *reference_.Status());
        }
        return std::nullopt;
    }

    // Every cell of the zoomed editor shows its bit of the file under the reference's layout.
    std::optional<std::string> CheckEditor() const {
        const WindowReference::Rect place = reference_.EditorPlace();
        const ImageWidget& editor = *form_->Image3;
        if (editor.Left() != place.left || editor.Top() != place.top ||
            editor.Width() != place.width || editor.Height() != place.height) {
            return "the editor is " + std::to_string(editor.Width()) + " x " +
                   std::to_string(editor.Height()) + " at " + std::to_string(editor.Left()) + ", " +
                   std::to_string(editor.Top()) + "; the reference says " +
                   std::to_string(place.width) + " x " + std::to_string(place.height) + " at " +
                   std::to_string(place.left) + ", " + std::to_string(place.top);
        }
        for (int32_t y = 0; y < reference_.GlyphRows(); ++y) {
            for (int32_t x = 0; x < reference_.GlyphWidthPixels(); ++x) {
                const Color expected = reference_.PixelSet(x, y) ? kBlack : kWhite;
                const Color shown = form_->Image3->raster().Pixel(8 * x + 3, 8 * y + 3);
                if (shown != expected) {
                    const WindowReference::Bit bit = reference_.PixelBit(x, y);
                    return "editor cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") shows " + Hex(shown) + " but byte " + std::to_string(bit.offset) +
                           " bit " + std::to_string(bit.bit) + " makes it " + Hex(expected);
                }
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckPreview() const {
        for (int32_t y = 0; y < reference_.GlyphRows(); ++y) {
            for (int32_t x = 0; x < reference_.GlyphWidthPixels(); ++x) {
                const Color expected = reference_.PixelSet(x, y) ? kBlack : kWhite;
                if (form_->Image2->raster().Pixel(x, y) != expected) {
                    return "preview pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") is not " + Hex(expected);
                }
            }
        }
        return std::nullopt;
    }

    static std::string Joined(const std::vector<std::string>& texts) {
        std::string joined = "[";
        for (const std::string& text : texts) {
            joined += (joined.size() > 1 ? ", \"" : "\"") + text + "\"";
        }
        return joined + "]";
    }

    TempDir dir_;
    std::string name_;
    EditorState state_;
    std::vector<std::string> log_;
    ScriptedDialogs dialogs_;
    WindowReference reference_;
    std::unique_ptr<TForm1> form_;
    std::optional<QPoint> pointer_; // in the window's client coordinates
};

std::optional<std::string> Replay(uint32_t seed, const std::vector<Action>& actions) {
    return SoakRun(seed).Play(actions);
}

// Drops chunks of actions while the run still fails, down to single actions.
std::vector<Action> Shrink(uint32_t seed, std::vector<Action> actions) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0;
             start < actions.size() && std::chrono::steady_clock::now() < deadline;) {
            std::vector<Action> shorter(actions.begin(),
                                        actions.begin() + static_cast<std::ptrdiff_t>(start));
            shorter.insert(shorter.end(),
                           actions.begin() +
                               static_cast<std::ptrdiff_t>(std::min(start + chunk, actions.size())),
                           actions.end());
            if (Replay(seed, shorter)) {
                actions = std::move(shorter);
            } else {
                start += chunk;
            }
        }
    }
    return actions;
}

int EnvOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

struct Scenario {
    const char* name;
    std::vector<Action> actions;
    friend void PrintTo(const Scenario& s, std::ostream* out) { *out << s.name; }
};

class SoakScenarioTest : public testing::TestWithParam<Scenario> {};

// The paths the adversary found, played through the same reference and checks.
TEST_P(SoakScenarioTest, ShowsAndEditsWhatTheReferenceSays) {
    const std::optional<std::string> broken = Replay(1, GetParam().actions);
    EXPECT_FALSE(broken.has_value()) << broken.value_or("");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SoakScenarioTest,
    testing::Values(
        // ">>" from the keyboard while the pointer rests on a cell, then a click there.
        Scenario{"GlyphStepFromTheKeyboard",
                 {Action(Kind::EditorMove, 20, 20), Action(Kind::SpaceOnButton, 8),
                  Action(Kind::RestingClick)}},
        // Height 24 from the keyboard: the editor grows under the resting pointer.
        Scenario{"HeightFromTheKeyboard",
                 {Action(Kind::EditorMove, 20, 100), Action(Kind::ArrowInGroup, 1, 1),
                  Action(Kind::RestingClick)}},
        // Custom "abc" (error), height 20 and width 24, then SubTitle: the conversion error
        // ends the check after the layout became SUB.
        Scenario{"ErrorHalfWayThroughSubTitle",
                 {Action(Kind::Height, 4), Action(Kind::CustomHeight, 0, 0, "abc"),
                  Action(Kind::Height, 1), Action(Kind::Width, 2), Action(Kind::SubTitle),
                  Action(Kind::EditorClick, 10, 10), Action(Kind::EditorClick, 100, 60)}},
        // "<<" from glyph 0: the glyph starts 20 bytes before the file; a click there.
        Scenario{"ClickBeforeTheFile", {Action(Kind::Button, 7), Action(Kind::EditorClick, 38, 6)}},
        // A glyph running past the end of the file (6000 bytes): a click past the end.
        Scenario{"ClickPastTheEnd",
                 {Action(Kind::PageText, 0, 0, "00001700"), Action(Kind::MemoryClick, 60, 20),
                  Action(Kind::EditorClick, 10, 150)}}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(SoakTest, RandomUserActionsShowAndEditExactlyWhatTheReferenceSays) {
    // ZEMLO_SOAK_ACTIONS makes the run longer; ZEMLO_SOAK_SEED replays another one.
    const auto seed = static_cast<uint32_t>(EnvOr("ZEMLO_SOAK_SEED", 20261222));
    const int count = EnvOr("ZEMLO_SOAK_ACTIONS", 20000);
    const std::vector<Action> actions = RandomActions(seed, count);
    const std::optional<std::string> broken = Replay(seed, actions);
    if (!broken) {
        std::cout << "soaked " << count << " actions, seed " << seed << "\n";
        return;
    }
    const std::vector<Action> shortest = Shrink(seed, actions);
    std::ostringstream steps;
    for (const Action& action : shortest) {
        steps << "  " << Describe(action) << "\n";
    }
    FAIL() << "seed " << seed << ": " << *broken << "\nshortest failing run (" << shortest.size()
           << " actions): " << Replay(seed, shortest).value_or("passes?") << "\n"
           << steps.str();
}

} // namespace
} // namespace zemlo::test
