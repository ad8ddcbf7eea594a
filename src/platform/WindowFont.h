#pragma once

// Qt
#include <QFont>

namespace zemlo {

// The forms' font: "MS Sans Serif" at 11 pixels where the system has it (Debian's fonts-wine
// ships it outside fontconfig's folders) on an unscaled screen, otherwise the system's sans at
// 11 pixels.
[[nodiscard]] QFont WindowFont();

} // namespace zemlo
