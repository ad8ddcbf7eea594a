#pragma once

#include "controls/FontJump.h"
#include "controls/FormHost.h"
#include "controls/FormatChoice.h"
#include "model/EditorState.h"
#include "platform/Dialogs.h"
#include "platform/LabelText.h"
#include "platform/UserAction.h"

// Std
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Qt
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace zemlo {

class FileWatcher;
class ImageWidget;
class PictureWidget;
class RadioGroup;
class TForm2;

// The main window: the controls by their form names, the handlers by theirs. Every user action
// runs one handler through the error guard; handlers call one another directly.
class TForm1 : public QWidget, public FormHost {
    Q_OBJECT

public:
    // `dialogs` scripts the modal dialogs (tests); by default the Qt ones are used.
    TForm1(EditorState& state, const QString& applicationTitle, Dialogs* dialogs = nullptr);
    ~TForm1() override;

public:                                // windowed controls, in tab order
    QPushButton* Button1 = nullptr;    // "Open"
    QLineEdit* Edit1 = nullptr;        // page address
    QPushButton* Button2 = nullptr;    // "Set"
    QPushButton* Button3 = nullptr;    // "+"
    QPushButton* Button4 = nullptr;    // "-"
    QPushButton* Button5 = nullptr;    // "+1"
    QPushButton* Button6 = nullptr;    // "-1"
    RadioGroup* RadioGroup1 = nullptr; // "Width"
    RadioGroup* RadioGroup2 = nullptr; // "Height"
    QPushButton* Button7 = nullptr;    // "<<"
    QPushButton* Button8 = nullptr;    // ">>"
    QPushButton* Button9 = nullptr;    // "<"
    QPushButton* Button10 = nullptr;   // ">"
    QLineEdit* Edit2 = nullptr;        // custom height
    QCheckBox* CheckBox1 = nullptr;    // "SubTitle"

public:                              // graphic controls, in creation order
    ImageWidget* Image1 = nullptr;   // memory view
    QLabel* Label1 = nullptr;        // "Page at :"
    QLabel* Label2 = nullptr;        // pointer status
    ImageWidget* Image2 = nullptr;   // preview
    ImageWidget* Image3 = nullptr;   // zoomed editor
    QLabel* Label4 = nullptr;        // address of the current glyph
    QLabel* Label3 = nullptr;        // "Memory View"
    PictureWidget* Image4 = nullptr; // the program icon: opens the About box

    TForm2* Form2 = nullptr; // the About box, an independent window

    // The memory view's context menu: "Next font", "Previous font". A popup, not a tab stop.
    QMenu* PopupMenu1 = nullptr;

    // Told the name of every redraw ("Set", "ShowEditor", "ShowPreview") as it runs.
    std::function<void(const char*)> onRedraw;

public: // handlers
    void FormCreate();
    void Button1Click();
    void FormClose();
    void Button2Click();
    void Image1MouseMove(int x, int y);
    void Image1Click();
    void Image3MouseMove(int x, int y);
    void Image3Click(int x, int y);
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void Edit2KeyPress(char& key);
    void CheckBox1Click();
    void Image4Click();
    void ShowEditor();
    void ShowPreview();
    void ShowMemoryView(); // the page the view shows, repainted from the file

public:
    // Keys without a control of their own.
    void UndoKey();  // Ctrl+Z
    void RedoKey();  // Ctrl+Shift+Z, Ctrl+Y
    void CopyKey();  // Ctrl+C
    void PasteKey(); // Ctrl+V
    // F3 and Shift+F3, and the memory view's context menu: the next or previous font found in
    // the file.
    void NextFontKey();
    void PreviousFontKey();

public: // the command line
    // From now on every Open opens for viewing only, under a shared lock.
    void SetReadOnly(bool readOnly);
    // Opens `name` as "Open" would, then selects `format` and goes to `address`, all as one
    // user action: an error shows in the error box and ends it.
    void OpenFromCommandLine(const std::string& name,
                             const std::optional<controls::FormatChoice>& format,
                             std::optional<int32_t> address);

public: // FormHost
    [[nodiscard]] EditorState& State() override { return state_; }
    [[nodiscard]] QLineEdit& PageField() override { return *Edit1; }
    [[nodiscard]] QLineEdit& HeightField() override { return *Edit2; }
    [[nodiscard]] RadioGroup& WidthGroup() override { return *RadioGroup1; }
    [[nodiscard]] RadioGroup& HeightGroup() override { return *RadioGroup2; }
    [[nodiscard]] QCheckBox& SubTitleBox() override { return *CheckBox1; }
    [[nodiscard]] Dialogs& ModalDialogs() override { return dialogs_; }
    [[nodiscard]] ImageControl& EditorImage() override;
    [[nodiscard]] TextSink& PointerStatus() override { return *label2Text_; }
    void ClickSet() override { Button2Click(); }
    void RedrawPreview() override { ShowPreview(); }
    void RedrawEditor() override { ShowEditor(); }
    void RedrawMemoryView() override { ShowMemoryView(); }

signals:
    // The window has closed and its file with it: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateGraphicControls();
    void CreateWindowedControls();
    void ConnectHandlers();
    void ConnectKeys();
    void CreatePopupMenu1();
    void EnableAllControls();
    void OpenNamed(const std::string& name);
    // Runs a handler as one user action: an error ends it and shows in the error box once, and
    // the window then shows what the state holds.
    void UserAction(const std::function<void()>& handler) {
        RunUserAction(dialogs_, handler, [this] { ShowStateAfterError(); });
    }
    void ShowStateAfterError();
    // Another program changed the open file: all three views show it again.
    void ShowChangedFile();
    void Redrawn(const char* name) const;

    EditorState& state_;
    std::unique_ptr<QtDialogs> qtDialogs_;
    Dialogs& dialogs_;
    std::unique_ptr<LabelText> label2Text_;
    std::unique_ptr<LabelText> label4Text_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<FileWatcher> watcher_;
    controls::FontCache fontCache_; // the open file's fonts, forgotten at every Open
};

} // namespace zemlo
