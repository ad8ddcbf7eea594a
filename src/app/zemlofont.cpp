/*
 * Builds the main window in code at fixed positions and ties its buttons, fields, images,
 * shortcuts and context menu to handler methods. User input enters through UserAction, which runs
 * one handler; most handlers pass the work to free functions that read and change the shared
 * state_ and reach back into the window through FormHost. After an error ShowStateAfterError
 * repaints the window from that state. Apart from Open and the program icon, the controls that
 * take input start disabled, and the first successful OpenNamed enables them. The constructor's
 * order matters: labels, images and the watcher must exist before they are wrapped or connected.
 */
#include "app/zemlofont.h"

#include "app/AccessibleNames.h"
#include "app/ProgramIcon.h"
#include "app/about.h"
#include "controls/EditCommand.h"
#include "controls/GlyphClipboard.h"
#include "controls/GlyphFormat.h"
#include "controls/Navigation.h"
#include "model/Address.h"
#include "model/EditorError.h"
#include "platform/FileWatcher.h"
#include "platform/ImageWidget.h"
#include "platform/PictureWidget.h"
#include "platform/RadioGroup.h"
#include "platform/WindowFont.h"
#include "views/MemoryView.h"
#include "views/Preview.h"
#include "views/ZoomedEditor.h"

// Qt
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

namespace zemlo {

namespace {

// The window is fixed to this client size and the controls below are placed in absolute
// coordinates within it, so a control moved beyond 412 by 473 would be cut off with no way to
// resize the window.
constexpr int kClientWidth = 412;
constexpr int kClientHeight = 473;
const QString kStartCaption = QStringLiteral("ZEMLO Font Editor");
const QString kReadOnlySuffix = QStringLiteral(" (read only)");

// The parent owns the new widget and deletes it with the window, so the form keeps plain pointers
// to its controls. The same holds for the other Make functions.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    return edit;
}

// Only the top left corner of `place` lasts, because adjustSize replaces the width and height:
// "Memory View" stays at 272, 24, but its 63 by 13 is overridden. Plain text format keeps Qt from
// reading a text with angle brackets as rich text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    // Labels size themselves to their text (the table's sizes are the classic face's).
    label->adjustSize();
    return label;
}

ImageWidget* MakeImage(QWidget* parent, const char* name, const QRect& place) {
    auto* image = new ImageWidget(parent, place);
    image->setObjectName(QString::fromLatin1(name));
    return image;
}

// Runs an action when the scope ends, also when an error ends it.
class AtScopeEnd {
public:
    // The action must be callable and must not throw: the destructor that runs it is noexcept by
    // default, so an exception leaving it would end the program.
    explicit AtScopeEnd(std::function<void()> action) : action_(std::move(action)) {}
    ~AtScopeEnd() { action_(); }
    // A copy would run the action a second time. With copying deleted there is no implicit move
    // either, so the guard stays in the scope that made it.
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    std::function<void()> action_;
};

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

// Without `dialogs` the window makes and owns a QtDialogs. The reference dialogs_ binds to that
// object, so qtDialogs_ has to stay declared ahead of dialogs_ in the class, since members are
// initialised in declaration order. The state and a passed-in Dialogs are held by reference and
// must outlive the window.
TForm1::TForm1(EditorState& state, const QString& applicationTitle, Dialogs* dialogs)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      state_(state),
      qtDialogs_(dialogs != nullptr ? nullptr
                                    : std::make_unique<QtDialogs>(this, applicationTitle)),
      dialogs_(dialogs != nullptr ? *dialogs : *qtDialogs_) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kStartCaption);
    setWindowIcon(ProgramWindowIcon());
    setFixedSize(kClientWidth, kClientHeight);
    setFont(WindowFont());
    // The window background takes the button colour, so the form and its buttons share one face
    // colour in whatever theme is active.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);
    CreateGraphicControls();
    CreateWindowedControls();
    // These wrap existing labels by reference, so they come after CreateGraphicControls; the views
    // write their texts through them.
    label2Text_ = std::make_unique<LabelText>(*Label2);
    label4Text_ = std::make_unique<LabelText>(*Label4);
    // Has to exist before ConnectHandlers, which connects to its signals.
    watcher_ = std::make_unique<FileWatcher>(state_);
    CreatePopupMenu1();
    ConnectHandlers();
    NameControlsForScreenReaders(*this);
    FormCreate();
    // The About box gets no Qt parent, so form2_ owns it; the public Form2 is only a second
    // pointer to the same object and must not be deleted.
    form2_ = std::make_unique<TForm2>();
    Form2 = form2_.get();
    // Open is the one button that is enabled until a file has been opened.
    Button1->setFocus();
}

// Defined here and not in the header because the unique_ptr members need the full TForm2 and
// FileWatcher classes to delete them, and the header only forward declares those.
TForm1::~TForm1() = default;

void TForm1::CreateGraphicControls() {
    // Graphic controls lie below the windowed ones, so they are created first.
    Image1 = MakeImage(this, "Image1", {272, 44, 128, 261});
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Page at :"), {276, 312, 43, 13});
    // The spaces keep the label blank while giving adjustSize some text to measure.
    Label2 = MakeLabel(this, "Label2", QString(15, QLatin1Char(' ')), {8, 452, 45, 13});
    Image2 = MakeImage(this, "Image2", {56, 48, 33, 42});
    Image3 = MakeImage(this, "Image3", {8, 112, 256, 336});
    Label4 = MakeLabel(this, "Label4", QString(9, QLatin1Char(' ')), {8, 92, 27, 13});
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Memory View"), {272, 24, 63, 13});
    Image4 = new PictureWidget(this, {368, 4, 33, 33}, ProgramIcon());
    Image4->setObjectName(QStringLiteral("Image4"));
    // Qt passes no mouse input to a disabled widget, so the memory view and the editor cannot call
    // their handlers before a file is open. Image4 stays enabled, which keeps the About box
    // reachable from the start.
    for (QWidget* control : std::initializer_list<QWidget*>{Image1, Image3}) {
        control->setEnabled(false);
    }
}

void TForm1::CreateWindowedControls() {
    Button1 = MakeButton(this, "Button1", QStringLiteral("Open"), {8, 8, 75, 25});
    // This text matters from the first Open on: OpenNamed shows the page at this address and also
    // takes it as the address of the current glyph.
    Edit1 = MakeEdit(this, "Edit1", QStringLiteral("00060F00"), {276, 328, 73, 21});
    Button2 = MakeButton(this, "Button2", QStringLiteral("Set"), {348, 328, 49, 21});
    Button3 = MakeButton(this, "Button3", QStringLiteral("+"), {376, 356, 21, 21});
    Button4 = MakeButton(this, "Button4", QStringLiteral("-"), {376, 376, 21, 21});
    Button5 = MakeButton(this, "Button5", QStringLiteral("+1"), {276, 356, 21, 21});
    Button6 = MakeButton(this, "Button6", QStringLiteral("-1"), {276, 376, 21, 21});
    RadioGroup1 = new RadioGroup(
        this, QStringLiteral("Width"),
        {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("24"), QStringLiteral("32")}, 0,
        {144, 4, 53, 77});
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup2 = new RadioGroup(this, QStringLiteral("Height"),
                                 {QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("24"),
                                  QStringLiteral("34"), QStringLiteral("Custom")},
                                 1, {200, 4, 65, 77});
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    Button7 = MakeButton(this, "Button7", QStringLiteral("<<"), {4, 56, 21, 25});
    Button8 = MakeButton(this, "Button8", QStringLiteral(">>"), {120, 56, 21, 25});
    Button9 = MakeButton(this, "Button9", QStringLiteral("<"), {28, 56, 25, 25});
    Button10 = MakeButton(this, "Button10", QStringLiteral(">"), {92, 56, 25, 25});
    Edit2 = MakeEdit(this, "Edit2", QStringLiteral("26"), {204, 84, 37, 21});
    Edit2->setToolTip(QStringLiteral("Enter value then press Enter"));
    Edit2->setLayoutDirection(Qt::LeftToRight);
    CheckBox1 = new QCheckBox(QStringLiteral("SubTitle"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(196, 452, 65, 17);

    // Created in tab order, so the focus chain is the tab order; a radio group is one stop, at
    // its selected item.
    for (QWidget* control : std::initializer_list<QWidget*>{
             Edit1, Button2, Button3, Button4, Button5, Button6, RadioGroup1, RadioGroup2, Button7,
             Button8, Button9, Button10, Edit2, CheckBox1}) {
        // Button1 is missing from this list on purpose, since it is the way to the first file.
        // EnableAllControls ends this state.
        control->setEnabled(false);
    }
}

void TForm1::CreatePopupMenu1() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The keys are named after a tab, in the menu's shortcut column; the window's own shortcuts
    // handle them (shortcuts on these actions too would make the keys ambiguous).
    const auto addItem = [this](const QString& text, void (TForm1::*handler)()) {
        // The handler is captured by value further on, because addItem's parameters are long gone
        // when the item is chosen.
        QAction* item = PopupMenu1->addAction(text);
        // Queued: the handler's dialogs open once the menu has closed.
        connect(
            item, &QAction::triggered, this,
            [this, handler] { UserAction([this, handler] { (this->*handler)(); }); },
            Qt::QueuedConnection);
    };
    addItem(QStringLiteral("Next font\tF3"), &TForm1::NextFontKey);
    addItem(QStringLiteral("Previous font\tShift+F3"), &TForm1::PreviousFontKey);
    // With this policy Qt emits customContextMenuRequested for the image instead of handing it a
    // context menu event.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in Image1's own coordinates, while a popup wants screen coordinates.
    // popup returns at once and does not wait for a choice.
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image1->mapToGlobal(at)); });
}

void TForm1::ConnectHandlers() {
    const auto onClick = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { UserAction([this, handler] { (this->*handler)(); }); });
    };
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button2, &TForm1::Button2Click);
    onClick(Button3, &TForm1::Button3Click);
    onClick(Button4, &TForm1::Button4Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button6, &TForm1::Button6Click);
    onClick(Button7, &TForm1::Button7Click);
    onClick(Button8, &TForm1::Button8Click);
    onClick(Button9, &TForm1::Button9Click);
    onClick(Button10, &TForm1::Button10Click);
    // The inner lambda captures x and y by reference, which relies on UserAction finishing the
    // handler before it returns. The queued menu items capture by value for the opposite reason.
    connect(Image1, &ImageWidget::pointerMoved, this,
            [this](int x, int y) { UserAction([&] { Image1MouseMove(x, y); }); });
    // A click works on what lies under the pointer when it happens: keys may have changed the
    // height or the glyph since the last pointer move.
    connect(Image1, &ImageWidget::clicked, this, [this](int x, int y) {
        // Both calls form one action, so an error in the move also stops the click from selecting
        // a strip.
        UserAction([&] {
            Image1MouseMove(x, y);
            Image1Click();
        });
    });
    connect(Image3, &ImageWidget::pointerMoved, this,
            [this](int x, int y) { UserAction([&] { Image3MouseMove(x, y); }); });
    connect(Image3, &ImageWidget::clicked, this,
            [this](int x, int y) { UserAction([&] { Image3Click(x, y); }); });
    connect(Image4, &PictureWidget::clicked, this,
            [this] { UserAction([this] { Image4Click(); }); });
    // Each group reaches its handler by two routes. The one set here runs without UserAction, so
    // an error travels up to the code that invoked it and ends the action already running there.
    // The userSelected signal below starts an action of its own.
    RadioGroup1->SetHandler([this] { RadioGroup1Click(); });
    RadioGroup2->SetHandler([this] { RadioGroup2Click(); });
    connect(RadioGroup1, &RadioGroup::userSelected, this,
            [this] { UserAction([this] { RadioGroup1Click(); }); });
    connect(RadioGroup2, &RadioGroup::userSelected, this,
            [this] { UserAction([this] { RadioGroup2Click(); }); });
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { UserAction([this] { CheckBox1Click(); }); });
    // Enter in the height field arrives through eventFilter, because Edit2KeyPress works on a key
    // character. The page field needs no key, so its returnPressed signal does the same as a click
    // on Set.
    Edit2->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { UserAction([this] { Button2Click(); }); });
    connect(watcher_.get(), &FileWatcher::changedByOthers, this,
            [this] { UserAction([this] { ShowChangedFile(); }); });
    connect(watcher_.get(), &FileWatcher::nameLost, this, [this](const QString& message) {
        UserAction([&] { dialogs_.ShowWarning(message.toStdString()); });
    });
    ConnectKeys();
}

// Shortcuts belong to the window and are not disabled along with the controls, so they can fire
// before the first Open. Handlers bound here must therefore cope with an empty state_.FontFile, as
// undo, redo, copy and paste do.
void TForm1::ConnectKeys() {
    // Window shortcuts. A focused text field claims the standard Ctrl+C, Ctrl+V and Ctrl+Z for
    // its own text (QLineEdit overrides them); the editing keys also stay off the glyph for
    // what a field does not claim (Ctrl+Y is no standard redo on X11), so nothing typed in a
    // field ever edits the file.
    const auto onKeys = [this](const QList<QKeySequence>& keys, void (TForm1::*handler)(),
                               bool editing) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, handler, editing] {
            // Pressing Ctrl+Y with the focus in Edit1 ends here, while the same key with the focus
            // on a button redoes an edit.
            if (editing && qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr) {
                return;
            }
            UserAction([this, handler] { (this->*handler)(); });
        });
    };
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_O)}, &TForm1::Button1Click, false);
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TForm1::UndoKey, true);
    // Both key sequences belong to one shortcut object, so either of them activates the same
    // handler.
    onKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
           &TForm1::RedoKey, true);
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_C)}, &TForm1::CopyKey, true);
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_V)}, &TForm1::PasteKey, true);
    // F3 means nothing to a text field: it jumps from wherever the focus is.
    onKeys({QKeySequence(Qt::Key_F3)}, &TForm1::NextFontKey, false);
    onKeys({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &TForm1::PreviousFontKey, false);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return and the keypad's Enter both become the same character. Edit2KeyPress takes it
            // by reference, so it needs a variable; whatever the handler writes back is dropped,
            // as the event goes on regardless.
            char typed = '\r';
            UserAction([&] { Edit2KeyPress(typed); });
        }
    }
    // Not consumed: the key goes on to the field's own handling.
    return QWidget::eventFilter(watched, event);
}

// Called after a paint has returned, so a paint that throws is not reported. With no callback set
// nothing happens.
void TForm1::Redrawn(const char* name) const {
    if (onRedraw) {
        onRedraw(name);
    }
}

void TForm1::FormCreate() {
    SetFormCreateDefaults(state_);
}

void TForm1::Button1Click() {
    const std::optional<std::string> name = dialogs_.ChooseFileToOpen();
    // A cancelled dialog returns no name, and the open file, its views and the title stay as they
    // are.
    if (!name) {
        return;
    }
    OpenNamed(*name);
}

// Opens the file, then rebuilds everything that depends on it. An error in a later step leaves the
// new file open, and the guard still points the watcher at it. Callers wrap this in UserAction,
// which shows the error.
void TForm1::OpenNamed(const std::string& name) {
    // Whatever is open afterwards (the old file after a refusal) is the file to watch.
    const AtScopeEnd follow([this] { watcher_->Follow(); });
    // A refusal throws before anything changed: the open file stays as it is shown.
    OpenFontFile(state_, name);
    fontCache_ = {}; // another file, or the same one changed meanwhile: scanned afresh
    // The suffix asks the opened file itself and not state_.Mode, so it tells how this file is
    // really held.
    setWindowTitle(QString::fromStdString(name) +
                   (state_.FontFile->IsReadOnly() ? kReadOnlySuffix : QString()));
    EnableAllControls();
    controls::SyncFormatControls(*this);
    // Paints the page named in the field, exactly as a click on Set would.
    Button2Click();
    // The glyph starts at the top of the page just shown: with the field untouched, both are at
    // 00060F00. This has to come before the editor and preview are drawn, or they would still use
    // the previous file's glyph address.
    state_.SymbolAddress = ParseAddress(TextOf(Edit1));
    ShowEditor();
    ShowPreview();
}

// Runs at each successful Open, though only the first has an effect on controls still disabled
// from construction. A later refusal throws before this point and leaves them enabled.
void TForm1::EnableAllControls() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Image1,  Image2,   Image3,  Image4,  Label1,      Label2,      Label3,   Label4,
             Button1, Button2,  Button3, Button4, Button5,     Button6,     Button7,  Button8,
             Button9, Button10, Edit1,   Edit2,   RadioGroup1, RadioGroup2, CheckBox1}) {
        control->setEnabled(true);
    }
}

// A failed handler may have changed state_ and thrown before its own redraws, so all views are
// painted again whatever it got done.
void TForm1::ShowStateAfterError() {
    // Before the first successful Open there is nothing to show, and the views have no raster.
    if (!state_.FontFile) {
        return;
    }
    ShowPreview();
    ShowEditor();
    ShowMemoryView();
    // A radio button or check box can already show the new choice when its handler fails; this
    // brings the controls back in line with the state.
    controls::SyncFormatControls(*this);
}

void TForm1::SetReadOnly(bool readOnly) {
    // Only the mode for later opens changes. A file already open keeps its access, so this has to
    // be called before OpenFromCommandLine to apply to that file.
    state_.Mode = readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite;
}

void TForm1::OpenFromCommandLine(const std::string& name,
                                 const std::optional<controls::FormatChoice>& format,
                                 std::optional<int32_t> address) {
    // OpenNamed has to come first: it sets the glyph address from the page field and would
    // overwrite an address chosen earlier. If it throws, neither the format nor the address is
    // applied.
    UserAction([&] {
        OpenNamed(name);
        if (format) {
            controls::ChooseFormat(*this, *format);
        }
        if (address) {
            controls::GoToAddress(*this, *address);
        }
    });
}

// Not inline in the header, because converting an ImageWidget to its ImageControl base needs the
// full class.
ImageControl& TForm1::EditorImage() {
    return *Image3;
}

// The watcher takes its file from state_, so it has to follow after the close to let go of the old
// one.
void TForm1::FormClose() {
    CloseFontFile(state_);
    watcher_->Follow();
}

void TForm1::ShowChangedFile() {
    ShowMemoryView();
    ShowPreview();
    ShowEditor();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    // The About box is a window of its own and would otherwise stay on screen after the main
    // window has gone.
    form2_->hide();
    event->accept();
    // Sent last, so whoever listens finds the file already closed.
    emit closed();
}

void TForm1::Button2Click() {
    PaintMemoryView(state_, *Image1, TextOf(Edit1));
    Redrawn("Set");
}

// Unlike Button2Click this does not read the page field, so an address still being typed there
// does not move the page during a repaint.
void TForm1::ShowMemoryView() {
    RepaintMemoryView(state_, *Image1);
    Redrawn("MemoryView");
}

void TForm1::ShowEditor() {
    // The qualifier is needed: inside the class the plain name finds this member and not the free
    // function. The same goes for ShowPreview and the mouse handlers.
    zemlo::ShowEditor(state_, *Image3);
    Redrawn("ShowEditor");
}

void TForm1::ShowPreview() {
    zemlo::ShowPreview(state_, *Image2, *label4Text_);
    Redrawn("ShowPreview");
}

void TForm1::Image1MouseMove(int x, int y) {
    zemlo::Image1MouseMove(state_, x, y);
}

// Depends on the strip that Image1MouseMove last noted in state_, so that has to run first with
// the click's position. The preview and editor are drawn after the selection because it moves the
// current glyph.
void TForm1::Image1Click() {
    SelectHoveredStrip(state_, TextOf(Edit1));
    ShowPreview();
    ShowEditor();
}

void TForm1::Image3MouseMove(int x, int y) {
    zemlo::Image3MouseMove(state_, *label2Text_, x, y);
}

void TForm1::Image3Click(int x, int y) {
    controls::EditorClick(*this, x, y);
}

void TForm1::UndoKey() {
    controls::UndoEdit(*this);
}

void TForm1::RedoKey() {
    controls::RedoEdit(*this);
}

void TForm1::CopyKey() {
    if (state_.FontFile) {
        // The clipboard takes ownership of the data, so the unique_ptr has to release it;
        // otherwise it would be deleted twice. Copying changes nothing in the file and is allowed
        // for read-only ones too.
        QGuiApplication::clipboard()->setMimeData(
            controls::GlyphMimeData(controls::CurrentGlyph(state_)).release());
    }
}

void TForm1::PasteKey() {
    // Checked before the clipboard is read, so with a read-only file an unsuitable clipboard
    // raises no error.
    if (!state_.FontFile || state_.FontFile->IsReadOnly()) {
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const std::optional<GlyphBitmap> glyph =
        data != nullptr ? controls::GlyphFromMimeData(*data) : std::nullopt;
    if (!glyph) {
        // Reaches the user through UserAction's error box. A missing clipboard object ends here as
        // well as one with unusable content.
        throw EditorError("The clipboard holds no image and no glyph text to paste");
    }
    controls::PasteGlyph(*this, *glyph);
}

// Both directions share fontCache_, so fonts found for one jump can serve the next until OpenNamed
// empties it.
void TForm1::NextFontKey() {
    controls::JumpToFont(*this, fontCache_, controls::JumpDirection::Next);
}

void TForm1::PreviousFontKey() {
    controls::JumpToFont(*this, fontCache_, controls::JumpDirection::Previous);
}

// This handler and those down to CheckBox1Click only forward to a free function of the same name,
// which gets the window as its FormHost. Without the controls prefix the call would find the
// member itself and not compile.
void TForm1::Button3Click() {
    controls::Button3Click(*this);
}
void TForm1::Button4Click() {
    controls::Button4Click(*this);
}
void TForm1::Button5Click() {
    controls::Button5Click(*this);
}
void TForm1::Button6Click() {
    controls::Button6Click(*this);
}
void TForm1::Button7Click() {
    controls::Button7Click(*this);
}
void TForm1::Button8Click() {
    controls::Button8Click(*this);
}
void TForm1::Button9Click() {
    controls::Button9Click(*this);
}
void TForm1::Button10Click() {
    controls::Button10Click(*this);
}
void TForm1::RadioGroup1Click() {
    controls::RadioGroup1Click(*this);
}
void TForm1::RadioGroup2Click() {
    controls::RadioGroup2Click(*this);
}
void TForm1::Edit2KeyPress(char& key) {
    controls::Edit2KeyPress(*this, key);
}
void TForm1::CheckBox1Click() {
    controls::CheckBox1Click(*this);
}

void TForm1::Image4Click() {
    form2_->ShowBox();
}

} // namespace zemlo
