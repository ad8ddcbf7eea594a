#pragma once

#include "views/ImageControl.h"

// Std
#include <functional>

// Qt
#include <QWidget>

namespace zemlo {

// An image control: shows the top-left Width x Height pixels of its raster unscaled, crisp at
// any device pixel ratio, and reports clicks and pointer moves in its own pixel coordinates.
class ImageWidget : public QWidget, public ImageControl {
    Q_OBJECT

public:
    ImageWidget(QWidget* parent, const QRect& geometry);

    [[nodiscard]] int32_t Width() const override { return width(); }
    [[nodiscard]] int32_t Height() const override { return height(); }
    [[nodiscard]] int32_t Left() const override { return x(); }
    [[nodiscard]] int32_t Top() const override { return y(); }
    void SetWidth(int32_t width) override { resize(width, height()); }
    void SetHeight(int32_t height) override { resize(width(), height); }
    void SetLeft(int32_t left) override { move(left, y()); }
    void SetTop(int32_t top) override { move(x(), top); }

signals:
    // A press and release of the left button inside the control, at the release's pixel; the
    // second press of a double click makes none.
    void clicked(int x, int y);
    // Every pointer move over the control, and with the button held also outside it.
    void pointerMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void RasterRequested() override;

private:
    bool pressed_ = false;
};

} // namespace zemlo
