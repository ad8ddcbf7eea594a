#pragma once

// Qt
#include <QIcon>
#include <QPixmap>

namespace zemlo {

// The program icon: 32 x 32, 16 colours with a transparency mask.
[[nodiscard]] QPixmap ProgramIcon();
// The same design for window and taskbar icons, with its 16 x 16 drawing.
[[nodiscard]] QIcon ProgramWindowIcon();

} // namespace zemlo
