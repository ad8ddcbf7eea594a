#include "platform/ImageWidget.h"

// Std
#include <algorithm>
#include <cmath>

// Qt
#include <QMouseEvent>
#include <QPainter>

namespace zemlo {

namespace {

QPoint PixelAt(const QMouseEvent* event) {
    // Floor, not round: a pointer anywhere on a pixel names that pixel, also left of 0.
    const QPointF at = event->position();
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

} // namespace

ImageWidget::ImageWidget(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    setGeometry(geometry);
    setMouseTracking(true);
    // Only the raster is painted; the window shows through until the first drawing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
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
                       raster->Height(), raster->Width() * 4, QImage::Format_RGBX8888);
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
    const bool click = pressed_ && rect().contains(PixelAt(event));
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = PixelAt(event);
    emit pointerMoved(at.x(), at.y());
}

} // namespace zemlo
