#pragma once

#include "app/about.h"
#include "app/zemlofont.h"
#include "platform/Dialogs.h"
#include "platform/ImageWidget.h"
#include "platform/PictureWidget.h"
#include "platform/RadioGroup.h"
#include "support/TempDir.h"
#include "views/Colors.h"

// Std
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Qt
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// GoogleTest
#include <gtest/gtest.h>

// A failing colour comparison prints the colour, not QColor's bytes (padding included).
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name(QColor::HexArgb).toStdString();
}

namespace zemlo::test {

// A progress dialog answered by the test: it logs every report and cancels at `cancelAt`.
class ScriptedProgress : public ProgressReport {
public:
    ScriptedProgress(std::vector<std::pair<int64_t, int64_t>>& reports,
                     std::optional<std::size_t> cancelAt)
        : reports_(reports), cancelAt_(cancelAt) {}
    bool Report(int64_t done, int64_t total) override {
        reports_.emplace_back(done, total);
        return !cancelAt_ || reports_.size() < *cancelAt_;
    }

private:
    std::vector<std::pair<int64_t, int64_t>>& reports_;
    std::optional<std::size_t> cancelAt_;
};

// Modal dialogs answered by the test; every box shown is logged with the redraws.
class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(std::vector<std::string>& log) : log_(log) {}

    std::optional<std::string> ChooseFileToOpen() override {
        log_.push_back("OpenDialog");
        EXPECT_FALSE(files.empty()) << "an open dialog nobody expected";
        if (files.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = files.front();
        files.pop_front();
        return answer;
    }
    void ShowError(const std::string& text) override {
        log_.push_back("Error");
        errors.push_back(text);
    }
    void ShowWarning(const std::string& text) override {
        log_.push_back("Warning");
        warnings.push_back(text);
        if (onWarning) {
            onWarning();
        }
    }
    void ShowMessage(const std::string& text) override {
        log_.push_back("Message");
        messages.push_back(text);
    }
    std::unique_ptr<ProgressReport> StartProgress(const std::string& text) override {
        log_.push_back("Progress");
        progressTexts.push_back(text);
        return std::make_unique<ScriptedProgress>(progressReports, cancelProgressAt);
    }

    std::deque<std::optional<std::string>> files; // none: the user cancels
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::function<void()> onWarning; // runs while the warning is "open"
    std::vector<std::string> messages;
    std::vector<std::string> progressTexts;                   // one per progress dialog started
    std::vector<std::pair<int64_t, int64_t>> progressReports; // done, total
    std::optional<std::size_t> cancelProgressAt;              // the report that the user cancels

private:
    std::vector<std::string>& log_;
};

// Mouse input sent straight to a control, in its own pixel coordinates.
inline void MoveTo(QWidget* control, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

inline void Press(QWidget* control, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent press(type, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

inline void Release(QWidget* control, QPoint at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

// A pointer move to the spot, then a press and release there: what a user's click does.
inline void ClickAt(QWidget* control, QPoint at) {
    MoveTo(control, at);
    Press(control, at);
    Release(control, at);
}

inline std::string Text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

inline std::string Text(const QLabel* label) {
    return label->text().toStdString();
}

inline QRect Place(const ImageControl& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// The main window with scripted dialogs, shown offscreen, and an image file to open.
class FormTest : public testing::Test {
protected:
    FormTest() : dialogs(log) {
        form = std::make_unique<TForm1>(state, QStringLiteral("zemlofont"), &dialogs);
        form->onRedraw = [this](const char* name) { log.emplace_back(name); };
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // A file of `size` counting bytes; the start page 00060F00 needs a big one.
    std::string MakeImage(std::size_t size = 0x00060F00 + 0x4000) {
        return dir.Write("font" + std::to_string(++files) + ".bin", CountingBytes(size));
    }
    std::string MakeImage(const std::vector<uint8_t>& bytes) {
        return dir.Write("font" + std::to_string(++files) + ".bin", bytes);
    }

    // "Open", answering the dialog with `name`; the log then starts afresh.
    void Open(const std::string& name) {
        dialogs.files.emplace_back(name);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        log.clear();
    }

    // Types into a field as the user does and, for Edit2, presses Enter.
    void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    void Click(QPushButton* button) {
        log.clear();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void Choose(RadioGroup* group, int item) {
        log.clear();
        QTest::mouseClick(group->Item(item), Qt::LeftButton, {},
                          QPoint(6, group->Item(item)->height() / 2));
    }

    void Tick() {
        log.clear();
        QTest::mouseClick(form->CheckBox1, Qt::LeftButton, {},
                          QPoint(6, form->CheckBox1->height() / 2));
    }

    [[nodiscard]] Color EditorPixel(int x, int y) { return form->Image3->raster().Pixel(x, y); }
    [[nodiscard]] Color PreviewPixel(int x, int y) { return form->Image2->raster().Pixel(x, y); }
    [[nodiscard]] Color MemoryPixel(int x, int y) { return form->Image1->raster().Pixel(x, y); }

    using Log = std::vector<std::string>;

    TempDir dir;
    EditorState state;
    std::vector<std::string> log;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    int files = 0;
};

} // namespace zemlo::test
