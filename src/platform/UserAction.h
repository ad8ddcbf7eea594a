#pragma once

// Std
#include <functional>
#include <string>

namespace zemlo {

class Dialogs;

// The error box's text: the message, with a full stop added when its last character sorts
// after the full stop.
[[nodiscard]] std::string ErrorBoxText(const std::string& message);

// Runs one user action (a Qt signal or event) to its end. A failure anywhere inside it, however
// deeply nested, ends the whole action and is shown once in the error box. Handlers that the
// action calls never catch, so no exception ever crosses Qt's event dispatch. After the box,
// `afterError` (when given) brings what the window shows in line with the state the action left:
// it must not throw.
void RunUserAction(Dialogs& dialogs, const std::function<void()>& action,
                   const std::function<void()>& afterError = {});

} // namespace zemlo
