#pragma once

// Std
#include <functional>
#include <vector>

// Qt
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace zemlo {

// A captioned group of radio items in one column. It is a single tab stop, entered at the
// selected item; the arrow keys select. Selecting another item runs the group's handler once;
// selecting the item that is selected already runs nothing.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, int itemIndex,
               const QRect& geometry);

    [[nodiscard]] int ItemIndex() const { return index_; }
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] QRadioButton* Item(int index) const {
        return items_.at(static_cast<std::size_t>(index));
    }

    // The handler a programmatic selection runs directly, so that its errors reach the caller.
    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // A programmatic selection: the handler runs inside this call, only if the item changes.
    void SetItemIndex(int index);

signals:
    // The user selected another item: the owner runs the handler as a user action.
    void userSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The classic frame: an etched line through the middle of the caption.
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowSelected(int index);
    void UserChose(int index);

    std::vector<QRadioButton*> items_;
    int index_ = -1;
    std::function<void()> handler_;
};

} // namespace zemlo
