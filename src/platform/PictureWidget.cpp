/*
 * Draws one pixmap and turns a left press followed by a left release inside the widget into
 * clicked().
 */
#include "platform/PictureWidget.h"

// Qt
#include <QMouseEvent>
#include <QPainter>

namespace zemlo {

PictureWidget::PictureWidget(QWidget* parent, const QRect& geometry, QPixmap picture)
    : QWidget(parent), picture_(std::move(picture)) {
    setGeometry(geometry);
}

void PictureWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    // Another button pressed meanwhile clears the flag, so the left release that follows is no
    // click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before the signal, so the slot runs with no press pending.
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

} // namespace zemlo
