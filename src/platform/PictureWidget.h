#pragma once

// Qt
#include <QPixmap>
#include <QWidget>

namespace zemlo {

// A picture drawn at the control's top-left corner, the window showing through its transparent
// pixels; a click on it is reported.
class PictureWidget : public QWidget {
    Q_OBJECT

public:
    PictureWidget(QWidget* parent, const QRect& geometry, QPixmap picture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

} // namespace zemlo
