/*
 * Runs an action and turns a std::exception from it into an error box.
 */
#include "platform/UserAction.h"

#include "platform/Dialogs.h"

// Std
#include <exception>

namespace zemlo {

std::string ErrorBoxText(const std::string& message) {
    // Unsigned, so that a UTF-8 byte above 127 also sorts after the stop; "Disk full" gains one,
    // "Done!" does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

void RunUserAction(Dialogs& dialogs, const std::function<void()>& action,
                   const std::function<void()>& afterError) {
    try {
        action();
    } catch (const std::exception& error) {
        dialogs.ShowError(ErrorBoxText(error.what()));
        if (afterError) {
            afterError();
        }
    }
}

} // namespace zemlo
