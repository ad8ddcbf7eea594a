#pragma once

// Std
#include <optional>
#include <string>

// Qt
#include <QString>

class QWidget;

namespace zemlo {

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
};

class QtDialogs : public Dialogs {
public:
    QtDialogs(QWidget* owner, QString applicationTitle);

    [[nodiscard]] std::optional<std::string> ChooseFileToOpen() override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;

private:
    QWidget* owner_;
    QString applicationTitle_;
    QString lastName_; // offered as the starting name next time
};

} // namespace zemlo
