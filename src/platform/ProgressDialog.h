#pragma once

#include "platform/Dialogs.h"

// Std
#include <chrono>
#include <memory>

// Qt
#include <QElapsedTimer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace zemlo {

// Qt's progress dialog for a task that runs on the user-interface thread: hidden until the task
// has run for `delay`, then shown application-modal with a bar and Cancel. Every report after that
// lets the window paint and the user reach Cancel (Escape and the close box cancel too).
class ProgressDialog : public ProgressReport {
public:
    ProgressDialog(QWidget* owner, QString title, QString text, std::chrono::milliseconds delay);
    ~ProgressDialog() override;
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    [[nodiscard]] bool Report(int64_t done, int64_t total) override;

private:
    void Show();

    QWidget* owner_;
    QString title_;
    QString text_;
    std::chrono::milliseconds delay_;
    QElapsedTimer started_;
    std::unique_ptr<QProgressDialog> dialog_; // none until the task has run for `delay_`
};

} // namespace zemlo
