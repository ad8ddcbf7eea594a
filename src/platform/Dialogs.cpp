#include "platform/Dialogs.h"

#include "platform/ProgressDialog.h"

// Qt
#include <QFileDialog>
#include <QMessageBox>

namespace zemlo {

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    lastName_ = dialog.selectedFiles().constFirst();
    return lastName_.toStdString();
}

void QtDialogs::ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle_, QString::fromStdString(text),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::ShowWarning(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QString::fromStdString(text),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::Information, applicationTitle_, QString::fromStdString(text),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::unique_ptr<ProgressReport> QtDialogs::StartProgress(const std::string& text) {
    return std::make_unique<ProgressDialog>(owner_, applicationTitle_, QString::fromStdString(text),
                                            progressDelay_);
}

} // namespace zemlo
