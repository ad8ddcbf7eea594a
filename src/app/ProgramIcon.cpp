#include "app/ProgramIcon.h"

// The icon's editable source: an XPM is C, so it is compiled in as it stands.
#include "app/icon/zemlofont.xpm"

namespace zemlo {

QPixmap ProgramIcon() {
    return QPixmap(zemlofont_xpm);
}

} // namespace zemlo
