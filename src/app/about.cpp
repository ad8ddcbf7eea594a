/*
 * Builds the About box once, in its constructor, and from then on only shows and hides it. The
 * controls are children of the form, which deletes them with itself, and sit at fixed pixel
 * positions in a window of fixed size. The accessible names come last, when every control exists.
 */
#include "app/about.h"

#include "app/AccessibleNames.h"
#include "app/ProgramIcon.h"
#include "platform/PictureWidget.h"
#include "platform/WindowFont.h"
#include "platform/WindowPlacement.h"

// Qt
#include <QLabel>
#include <QPushButton>

namespace zemlo {

QString AboutText() {
    return QStringLiteral("ZEMLO Font Editor 1.0\r\n"
                          "  Unofficial software, not by ZEMLO.\r\n"
                          "        Use it at your own risk.");
}

TForm2::TForm2()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(ProgramWindowIcon());
    setFixedSize(249, 114);
    // Set before the labels are made, because adjustSize() measures their text in the font they
    // inherit from the form.
    setFont(WindowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    Label1 = new QLabel(AboutText(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Without this QLabel guesses the format from the text; as rich text the leading blanks would
    // be lost.
    Label1->setTextFormat(Qt::PlainText);
    Label1->move(60, 8);
    Label1->adjustSize();
    Image1 = new PictureWidget(this, {12, 12, 32, 32}, ProgramIcon());
    Image1->setObjectName(QStringLiteral("Image1"));
    Label2 = new QLabel(QStringLiteral("zemlofont developers"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->move(104, 92);
    Label2->adjustSize();
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(88, 60, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    NameControlsForScreenReaders(*this);
}

void TForm2::ShowBox() {
    // Centring comes before show(), and only once, so a box the user has moved is not pulled back.
    if (!shownBefore_) {
        CentreOnDesktop(*this);
        shownBefore_ = true;
    }
    show();
    // show() does nothing for a box that is already visible, perhaps behind another window, so it
    // is also raised and activated.
    raise();
    activateWindow();
    Button1->setFocus();
}

void TForm2::Button1Click() {
    hide();
}

} // namespace zemlo
