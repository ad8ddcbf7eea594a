#include "app/ProgramIcon.h"

// The icon's editable source: an XPM is C, so it is compiled in as it stands.
#include "app/icon/zemlofont-16.xpm"
#include "app/icon/zemlofont.xpm"

namespace zemlo {

QPixmap ProgramIcon() {
    return QPixmap(zemlofont_xpm);
}

QIcon ProgramWindowIcon() {
    // The 16-pixel places (title bars, menus) get the hand-drawn small version.
    QIcon icon;
    icon.addPixmap(QPixmap(zemlofont_xpm));
    icon.addPixmap(QPixmap(zemlofont_16_xpm));
    return icon;
}

} // namespace zemlo
