#pragma once

// Qt
#include <QWidget>

class QLabel;
class QPushButton;

namespace zemlo {

class PictureWidget;

// The About box: a modeless tool window, hidden until the program icon is clicked, centred on its
// first showing and reshown where it was last. It touches neither the state nor the file.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    TForm2();

    QLabel* Label1 = nullptr;        // the About text
    PictureWidget* Image1 = nullptr; // the program icon
    QLabel* Label2 = nullptr;        // credit line
    QPushButton* Button1 = nullptr;  // "OK"

    // Shows the box (centred the first time), brings it to the front and activates it.
    void ShowBox();
    // "OK": hides the box, as its close box does.
    void Button1Click();

private:
    bool shownBefore_ = false;
};

// The About text: three lines with 0, 2 and 8 leading blanks, separated by CR LF.
[[nodiscard]] QString AboutText();

} // namespace zemlo
