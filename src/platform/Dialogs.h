#pragma once

// Std
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Qt
#include <QString>

class QWidget;

namespace zemlo {

// The progress of one long task, as its dialog shows it; the dialog goes with this object.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // `done` of `total` so far. False once the user has cancelled.
    [[nodiscard]] virtual bool Report(int64_t done, int64_t total) = 0;
};

// The modal dialogs the editor waits on. Tests script them; the program uses QtDialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The open-file dialog: the full name chosen, or none when cancelled. Any typed name is
    // handed back, whether or not such a file exists.
    [[nodiscard]] virtual std::optional<std::string> ChooseFileToOpen() = 0;
    // The default error box: error icon, one OK, titled with the application title.
    virtual void ShowError(const std::string& text) = 0;
    // The warning box: caption "Warning", exclamation icon, one OK.
    virtual void ShowWarning(const std::string& text) = 0;
    // The message box: information icon, one OK, titled with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal progress dialog for a task described by `text`, with Cancel. It shows only once the
    // task has taken longer than a moment: a quick one never flashes a window.
    [[nodiscard]] virtual std::unique_ptr<ProgressReport>
    StartProgress(const std::string& text) = 0;
};

class QtDialogs : public Dialogs {
public:
    // How long a task runs before its progress dialog shows.
    static constexpr std::chrono::milliseconds kProgressDelay{500};

    QtDialogs(QWidget* owner, QString applicationTitle,
              std::chrono::milliseconds progressDelay = kProgressDelay);

    [[nodiscard]] std::optional<std::string> ChooseFileToOpen() override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    [[nodiscard]] std::unique_ptr<ProgressReport> StartProgress(const std::string& text) override;

private:
    QWidget* owner_;
    QString applicationTitle_;
    std::chrono::milliseconds progressDelay_;
    QString lastName_; // offered as the starting name next time
};

} // namespace zemlo
