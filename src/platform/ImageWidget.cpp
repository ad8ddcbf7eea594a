#include "platform/ImageWidget.h"

// Std
#include <algorithm>
#include <cmath>

// Qt
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zemlo {

namespace {

QPoint PixelAt(const QMouseEvent* event) {
    // Floor, not round: a pointer anywhere on a pixel names that pixel, also left of 0.
    const QPointF at = event->position();
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

// At a device pixel ratio above 1 the window's mouse position has fractions, and Qt rounds it
// both to pick the widget under the pointer and to give that widget its position: the right
// half of a logical pixel names the next pixel, the control's last device pixel column and row
// go to its neighbour, and the device pixel just before the control comes to it. So an event
// that concerns the control is sent to its window again at the floored position, which Qt then
// passes on unchanged: every device pixel names the logical pixel painted on it.
class FlooringRouter : public QObject {
public:
    explicit FlooringRouter(QWidget& control) : QObject(&control), control_(control) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease) {
            return false;
        }
        QWidget* top = control_.window();
        if (watched != top->windowHandle() || QApplication::activePopupWidget() != nullptr) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        const QPoint floored(static_cast<int>(std::floor(at.x())),
                             static_cast<int>(std::floor(at.y())));
        const bool pressed = mouse->buttons() != Qt::NoButton;
        if (type == QEvent::MouseButtonPress && mouse->buttons() == mouse->button()) {
            // The first button down decides who gets everything up to the last release.
            grabbed_ = top->childAt(floored) == &control_;
        }
        const bool held =
            (type == QEvent::MouseMove && pressed) || type == QEvent::MouseButtonRelease;
        const bool concerned =
            held ? grabbed_
                 : top->childAt(floored) == &control_ || top->childAt(at.toPoint()) == &control_;
        if (type == QEvent::MouseButtonRelease && !pressed) {
            grabbed_ = false;
        }
        if (!concerned || QPointF(floored) == at) {
            return false;
        }
        QMouseEvent resent(type, QPointF(floored), QPointF(floored), mouse->globalPosition(),
                           mouse->button(), mouse->buttons(), mouse->modifiers(),
                           mouse->pointingDevice());
        resent.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(watched, &resent);
        event->setAccepted(resent.isAccepted());
        return true;
    }

private:
    QWidget& control_;
    bool grabbed_ = false;
};

} // namespace

ImageWidget::ImageWidget(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
    setMouseTracking(true);
    // Only the raster is painted; the window shows through until the first drawing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    new FlooringRouter(*this); // a child: it goes with the control
}

void ImageWidget::RasterRequested() {
    update();
}

void ImageWidget::paintEvent(QPaintEvent* /*event*/) {
    const Raster* raster = CurrentRaster();
    if (raster == nullptr) {
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(raster->Data()), raster->Width(),
                       raster->Height(), static_cast<qsizetype>(raster->Width()) * 4,
                       QImage::Format_RGBX8888);
    const QRect shown(0, 0, std::min(width(), raster->Width()),
                      std::min(height(), raster->Height()));
    QPainter painter(this);
    // Nearest neighbour: at a device pixel ratio of 2 every raster pixel is a sharp 2 x 2 block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(shown, image, shown);
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    event->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt turns the second press of a double click into this event; it must not click.
    pressed_ = false;
    event->accept();
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = PixelAt(event);
    const bool click = pressed_ && rect().contains(at);
    pressed_ = false;
    if (click) {
        emit clicked(at.x(), at.y());
    }
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = PixelAt(event);
    emit pointerMoved(at.x(), at.y());
}

} // namespace zemlo
