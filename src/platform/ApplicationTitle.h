#pragma once

// Std
#include <string>
#include <string_view>

namespace zemlo {

// The title the program goes by (taskbar entry, error box): the program file's name without its
// folder, cut at its first full stop, every character after the first in lower case.
[[nodiscard]] std::string ApplicationTitle(std::string_view programPath);

} // namespace zemlo
