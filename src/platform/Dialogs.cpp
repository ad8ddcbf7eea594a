#include "platform/Dialogs.h"

#include "platform/ProgressDialog.h"

// Qt
#include <QFileDialog>
#include <QMessageBox>

namespace zemlo {

namespace {

// Without a window manager nobody gives the keyboard back to the window once a modal dialog has
// gone, and the next key would go nowhere.
void GiveKeyboardBack(QWidget* owner) {
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
    }
}

// A message box of `icon`, modal until OK; the text shown as it is.
void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
             const std::string& text) {
    QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    GiveKeyboardBack(owner);
}

} // namespace

QtDialogs::QtDialogs(QWidget* owner, QString applicationTitle,
                     std::chrono::milliseconds progressDelay)
    : owner_(owner), applicationTitle_(std::move(applicationTitle)), progressDelay_(progressDelay) {
}

std::optional<std::string> QtDialogs::ChooseFileToOpen() {
    // A fresh dialog each time: a reused one re-shows its completer popup over the editor.
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Any name is accepted; a missing file is refused by the open itself, with its message.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog behaves the same on every desktop (a native one may refuse new names).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!lastName_.isEmpty()) {
        dialog.selectFile(lastName_);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    GiveKeyboardBack(owner_);
    if (!accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    lastName_ = dialog.selectedFiles().constFirst();
    return lastName_.toStdString();
}

void QtDialogs::ShowError(const std::string& text) {
    ShowBox(owner_, QMessageBox::Critical, applicationTitle_, text);
}

void QtDialogs::ShowWarning(const std::string& text) {
    ShowBox(owner_, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void QtDialogs::ShowMessage(const std::string& text) {
    ShowBox(owner_, QMessageBox::Information, applicationTitle_, text);
}

std::unique_ptr<ProgressReport> QtDialogs::StartProgress(const std::string& text) {
    return std::make_unique<ProgressDialog>(owner_, applicationTitle_, QString::fromStdString(text),
                                            progressDelay_);
}

} // namespace zemlo
