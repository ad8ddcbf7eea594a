// A long seeded random run of user actions on the real window, checked after every action
// against a small reference: the file changes by at most one bit per editor click, exactly the
// bit under the pointer in the direction the screen showed, and the format stays valid.
#include "FormFixture.h"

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
    MemoryMove,
    MemoryClick,
    Button,
    Width,
    Height,
    CustomHeight,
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
    int a; // x, button number, item
    int b; // y
    std::string text;
};

std::string Describe(const Action& action) {
    std::ostringstream out;
    static const char* const names[] = {"EditorMove",   "EditorClick", "EditorDoubleClick",
                                        "EditorDrag",   "MemoryMove",  "MemoryClick",
                                        "Button",       "Width",       "Height",
                                        "CustomHeight", "SubTitle",    "PageText",
                                        "AboutOpen",    "AboutClose",  "Reopen"};
    out << names[static_cast<int>(action.kind)] << "(" << action.a << ", " << action.b;
    if (!action.text.empty()) {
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
    const std::vector<std::string> heights{"6",    "42", "5", "43",  "20", " 30",         "$1E",
                                           "0x10", "x",  "",  "26 ", "-7", "99999999999", "abc"};
    const std::vector<std::string> pages{"0",        "00000100", "$40", "1F00", "FFFFFF00",
                                         "7FFFFFF0", "zz",       " 10", "1000", "80000000"};
    std::vector<Action> actions;
    for (int i = 0; i < count; ++i) {
        const int roll = pick(0, 99);
        Action action(Kind::EditorMove);
        if (roll < 25) {
            action = Action(Kind::EditorMove, pick(-10, 265), pick(-10, 345));
        } else if (roll < 45) {
            action = Action(Kind::EditorClick, pick(0, 255), pick(0, 335));
        } else if (roll < 47) {
            action = Action(Kind::EditorDoubleClick, pick(0, 255), pick(0, 335));
        } else if (roll < 49) {
            action = Action(Kind::EditorDrag, pick(-80, 330), pick(-80, 400));
        } else if (roll < 53) {
            action = Action(Kind::MemoryMove, pick(0, 127), pick(0, 260));
        } else if (roll < 57) {
            action = Action(Kind::MemoryClick, pick(0, 127), pick(0, 260));
        } else if (roll < 75) {
            action = Action(Kind::Button, pick(2, 10));
        } else if (roll < 80) {
            action = Action(Kind::Width, pick(0, 3));
        } else if (roll < 85) {
            action = Action(Kind::Height, pick(0, 4));
        } else if (roll < 88) {
            action =
                Action(Kind::CustomHeight, 0, 0, heights[static_cast<std::size_t>(pick(0, 13))]);
        } else if (roll < 91) {
            action = Action(Kind::SubTitle);
        } else if (roll < 95) {
            action = Action(Kind::PageText, 0, 0, pages[static_cast<std::size_t>(pick(0, 9))]);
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

// One run of the actions on a fresh window and a fresh file; the first broken rule, or none.
class SoakRun {
public:
    explicit SoakRun(uint32_t seed) : dialogs_(log_) {
        std::mt19937 random(seed ^ 0x5EEDu);
        std::vector<uint8_t> bytes(kFileSize);
        for (uint8_t& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        name_ = dir_.Write("soak.bin", bytes);
        expected_ = bytes;
        form_ = std::make_unique<TForm1>(state_, QStringLiteral("zemlofont"), &dialogs_);
        form_->Edit1->setText(QStringLiteral("0"));
        form_->show();
        Open();
    }

    std::optional<std::string> Play(const std::vector<Action>& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (std::optional<std::string> broken = Step(actions[i])) {
                return "action " + std::to_string(i) + " " + Describe(actions[i]) + ": " + *broken;
            }
        }
        return std::nullopt;
    }

private:
    void Open() {
        dialogs_.files.emplace_back(name_);
        form_->Button1->click();
    }

    // What the reference expects an editor click at the remembered pointer to do to the file.
    void ExpectClick() {
        const Color under = form_->Image3->raster().Pixel(state_.PointerX, state_.PointerY);
        if (under != kBlack && under != kWhite) {
            return;
        }
        const bool ord = state_.LayoutMode == "ORD";
        const int64_t row = static_cast<uint8_t>(state_.PointerY / 8);
        const int64_t column = static_cast<uint8_t>(state_.PointerX / 64);
        const int64_t wide = ord ? int64_t{state_.SymbolAddress} + row + column * state_.GlyphHeight
                                 : int64_t{state_.SymbolAddress} + 2 * row + column;
        const auto offset = static_cast<int32_t>(static_cast<uint32_t>(wide));
        const int64_t bit = (int64_t{state_.PointerX} - 64 * column) / 8;
        if (offset < 0 || static_cast<std::size_t>(offset) >= kFileSize || bit < 0 || bit > 7) {
            return;
        }
        const auto mask = static_cast<uint8_t>(0x80 >> bit);
        uint8_t& byte = expected_[static_cast<std::size_t>(offset)];
        byte = under == kWhite ? static_cast<uint8_t>(byte | mask)
                               : static_cast<uint8_t>(byte & ~mask);
    }

    void Act(const Action& action) {
        QPushButton* buttons[] = {nullptr,        nullptr,        form_->Button2, form_->Button3,
                                  form_->Button4, form_->Button5, form_->Button6, form_->Button7,
                                  form_->Button8, form_->Button9, form_->Button10};
        switch (action.kind) {
        case Kind::EditorMove:
            MoveTo(form_->Image3, {action.a, action.b});
            break;
        case Kind::EditorClick:
        case Kind::EditorDoubleClick:
            MoveTo(form_->Image3, {action.a, action.b});
            if (form_->Image3->rect().contains(action.a, action.b)) {
                ExpectClick(); // a double click's second press must not flip the bit back
            }
            test::Press(form_->Image3, {action.a, action.b});
            Release(form_->Image3, {action.a, action.b});
            if (action.kind == Kind::EditorDoubleClick) {
                test::Press(form_->Image3, {action.a, action.b}, QEvent::MouseButtonDblClick);
                Release(form_->Image3, {action.a, action.b});
            }
            break;
        case Kind::EditorDrag: // pressed inside, released where it was dragged to
            MoveTo(form_->Image3, {4, 4});
            test::Press(form_->Image3, {4, 4});
            MoveTo(form_->Image3, {action.a, action.b}, Qt::LeftButton);
            if (form_->Image3->rect().contains(action.a, action.b)) {
                ExpectClick();
            }
            Release(form_->Image3, {action.a, action.b});
            break;
        case Kind::MemoryMove:
            MoveTo(form_->Image1, {action.a, action.b});
            break;
        case Kind::MemoryClick:
            ClickAt(form_->Image1, {action.a, action.b});
            break;
        case Kind::Button:
            buttons[action.a]->click();
            break;
        case Kind::Width:
            form_->RadioGroup1->Item(action.a)->click();
            break;
        case Kind::Height:
            form_->RadioGroup2->Item(action.a)->click();
            break;
        case Kind::CustomHeight:
            if (form_->Edit2->isEnabled()) {
                form_->Edit2->setText(QString::fromStdString(action.text));
                QTest::keyClick(form_->Edit2, Qt::Key_Return);
            }
            break;
        case Kind::SubTitle:
            form_->CheckBox1->click();
            break;
        case Kind::PageText:
            form_->Edit1->setText(QString::fromStdString(action.text));
            break;
        case Kind::AboutOpen:
            form_->Image4Click();
            break;
        case Kind::AboutClose:
            form_->Form2->close();
            break;
        case Kind::Reopen:
            Open();
            break;
        }
    }

    std::optional<std::string> Step(const Action& action) {
        dialogs_.errors.clear();
        Act(action);
        for (const std::string& error : dialogs_.errors) {
            if (error.find("is not a valid integer value") == std::string::npos) {
                return "unexpected error box \"" + error + "\"";
            }
        }
        if (state_.FontFile == nullptr) {
            return std::string("the file is no longer open");
        }
        const std::vector<uint8_t> actual = ReadAll(name_);
        if (actual.size() != kFileSize) {
            return "the file is " + std::to_string(actual.size()) + " bytes long";
        }
        for (std::size_t i = 0; i < kFileSize; ++i) {
            if (actual[i] != expected_[i]) {
                return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) +
                       ", the reference says " + std::to_string(expected_[i]);
            }
        }
        if (state_.GlyphHeight < 6 || state_.GlyphHeight > 42) {
            return "H is " + std::to_string(state_.GlyphHeight);
        }
        if (state_.GlyphWidth < 1 || state_.GlyphWidth > 4) {
            return "W is " + std::to_string(state_.GlyphWidth);
        }
        if (state_.LayoutMode != "ORD" && state_.LayoutMode != "SUB") {
            return "layout is \"" + state_.LayoutMode + "\"";
        }
        return std::nullopt;
    }

    TempDir dir_;
    std::string name_;
    std::vector<uint8_t> expected_;
    EditorState state_;
    std::vector<std::string> log_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TForm1> form_;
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

TEST(SoakTest, RandomUserActionsNeverChangeAByteTheyShouldNot) {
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
