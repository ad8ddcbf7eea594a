/*
 * Centres a window on the combined screens, or leaves it alone without a primary screen.
 */
#include "platform/WindowPlacement.h"

// Std
#include <algorithm>

// Qt
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zemlo {

void CentreOnDesktop(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect desktop = screen->virtualGeometry();
    const QSize outer = window.frameGeometry().size();
    const int left = std::max((desktop.width() - outer.width()) / 2, 0);
    const int top = std::max((desktop.height() - outer.height()) / 2, 0);
    // The desktop's origin can be negative: from x -1920 and 3840 wide, it puts an 800 wide window
    // at -400.
    window.move(desktop.x() + left, desktop.y() + top);
}

} // namespace zemlo
