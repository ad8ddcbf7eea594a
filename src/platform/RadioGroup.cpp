/*
 * Builds a framed column of radio buttons and keeps index_ in step with their checked states and
 * tab stops. Every change of selection goes through ShowSelected. Clicks and arrow keys get there
 * by way of UserChose, which then emits userSelected, while SetItemIndex calls the stored handler
 * itself. Both report after the state has changed, so the receiver reads the new index.
 */
#include "platform/RadioGroup.h"

// Qt
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>

namespace zemlo {

namespace {

// Items stand as close as the font's line height: a radio indicator of that size does not
// overlap its neighbours.
class CompactItemStyle : public QProxyStyle {
public:
    explicit CompactItemStyle(int indicator) : indicator_(indicator) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) {
            return indicator_;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int indicator_;
};

} // namespace

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
                       int itemIndex, const QRect& geometry)
    : QGroupBox(caption, parent) {
    setGeometry(geometry);
    // Items share the area under the caption evenly, as classic forms arrange them.
    const int textHeight = QFontMetrics(parent->font()).height();
    const int count = static_cast<int>(items.size());
    const int area = geometry.height() - textHeight - 5;
    // With a height of 105, text 13 high and 4 items, the area is 87 and each item gets 21; half
    // of the 3 left over moves the first item from 14 to 15.
    const int itemHeight = count > 0 ? area / count : 0;
    const int top = textHeight + 1 + (count > 0 ? (area % count) / 2 : 0);
    auto* itemStyle = new CompactItemStyle(std::min(itemHeight, textHeight) - 1);
    // setStyle takes no ownership, so the group owns the style its items share.
    itemStyle->setParent(this);
    for (int i = 0; i < count; ++i) {
        auto* item = new QRadioButton(items[i], this);
        item->setStyle(itemStyle);
        item->setGeometry(4, top + i * itemHeight, geometry.width() - 10,
                          std::max(itemHeight, textHeight));
        item->installEventFilter(this);
        // setChecked emits no clicked, so ShowSelected does not lead back into UserChose.
        connect(item, &QRadioButton::clicked, this, [this, i] { UserChose(i); });
        items_.push_back(item);
    }
    // The initial selection runs no handler and emits no userSelected; -1 leaves every item
    // unchecked.
    ShowSelected(itemIndex);
}

void RadioGroup::ShowSelected(int index) {
    index_ = index;
    for (int i = 0; i < Count(); ++i) {
        QRadioButton* item = items_[static_cast<std::size_t>(i)];
        const bool selected = i == index;
        item->blockSignals(true);
        item->setChecked(selected);
        item->blockSignals(false);
        // Only the selected item is a tab stop, so Tab enters the group there.
        item->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioGroup::SetItemIndex(int index) {
    if (index == index_ || index < 0 || index >= Count()) {
        return;
    }
    // The selection is already in place when the handler runs, and stays if the handler throws.
    ShowSelected(index);
    if (handler_) {
        handler_();
    }
}

void RadioGroup::UserChose(int index) {
    if (index == index_) {
        return;
    }
    ShowSelected(index);
    emit userSelected();
}

void RadioGroup::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // drawRect's outline reaches one pixel past the width and height it is given, hence the trims:
    // in a 100 x 50 group the dark outline ends at (98, 48) and the light one at (99, 49), the
    // last pixel.
    const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));
    const QString caption = title();
    const QRect captionPlace(8, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    // Filled after the lines, to open a gap in them behind the caption.
    painter.fillRect(captionPlace, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionPlace, Qt::AlignCenter, caption);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || Count() == 0) {
        return QGroupBox::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Left) {
        step = -1;
    } else if (key == Qt::Key_Down || key == Qt::Key_Right) {
        step = 1;
    } else {
        return QGroupBox::eventFilter(watched, event);
    }
    // Adding Count() keeps the remainder from going negative: of 4 items, Up from 0 gives 3 and
    // Down from 3 gives 0. With nothing selected, counting starts at 0, so Down picks item 1.
    const int next = ((index_ < 0 ? 0 : index_) + step + Count()) % Count();
    items_[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
    UserChose(next);
    // Consumed, or the button's own arrow-key handling would act on the press too.
    return true;
}

} // namespace zemlo
