#include "platform/ProgressDialog.h"

// Std
#include <algorithm>

// Qt
#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

namespace zemlo {

namespace {

constexpr int kSteps = 1000; // the bar's range: the bytes of a large file overflow an int

int StepOf(int64_t done, int64_t total) {
    if (total <= 0) {
        return 0;
    }
    const int64_t clamped = std::clamp<int64_t>(done, 0, total);
    // In floating point: done * kSteps could overflow for the largest files.
    return static_cast<int>(static_cast<double>(clamped) / static_cast<double>(total) * kSteps);
}

} // namespace

ProgressDialog::ProgressDialog(QWidget* owner, QString title, QString text,
                               std::chrono::milliseconds delay)
    : owner_(owner), title_(std::move(title)), text_(std::move(text)), delay_(delay) {
    started_.start();
}

ProgressDialog::~ProgressDialog() {
    if (dialog_ && owner_ != nullptr && owner_->isVisible()) {
        // Without a window manager nobody gives the keyboard back once the dialog has gone.
        dialog_->hide();
        owner_->activateWindow();
    }
}

bool ProgressDialog::Report(int64_t done, int64_t total) {
    if (!dialog_) {
        if (started_.elapsed() < delay_.count()) {
            return true; // a quick task: no window, and no events run inside it
        }
        Show();
    }
    dialog_->setValue(StepOf(done, total));
    // Paints the bar and delivers a click on Cancel; the dialog's modality keeps every other
    // input away from the window meanwhile.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

void ProgressDialog::Show() {
    dialog_ = std::make_unique<QProgressDialog>(text_, QStringLiteral("Cancel"), 0, kSteps, owner_);
    dialog_->setObjectName(QStringLiteral("ProgressDialog"));
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(Qt::ApplicationModal);
    // It stays up until the task ends, also at 100 %: the task decides when it is over.
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    dialog_->show();
}

} // namespace zemlo
