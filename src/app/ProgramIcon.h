#pragma once

// Qt
#include <QPixmap>

namespace zemlo {

// The program icon: 32 x 32, 16 colours with a transparency mask.
[[nodiscard]] QPixmap ProgramIcon();

} // namespace zemlo
