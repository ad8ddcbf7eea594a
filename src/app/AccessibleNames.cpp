/*
 * Puts accessible names and descriptions on the controls of both forms, through Qt's own
 * properties, from literal texts held here. Each overload goes through its form's controls one by
 * one, using Name for a single control and NameItems for the buttons inside a radio group. The
 * controls are reached through the form's pointers, so they must exist before the call; TForm2
 * makes it as the last step of its constructor.
 */
#include "app/AccessibleNames.h"

#include "app/about.h"
#include "app/zemlofont.h"
#include "platform/ImageWidget.h"
#include "platform/PictureWidget.h"
#include "platform/RadioGroup.h"

// Qt
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zemlo {

namespace {

// A null `name` leaves the accessible name unset, and Qt then reports a label's own current text.
// The description is set in either case.
void Name(QWidget* control, const char* name, const char* description) {
    if (name != nullptr) {
        control->setAccessibleName(QString::fromUtf8(name));
    }
    control->setAccessibleDescription(QString::fromUtf8(description));
}

// Focus lands on a single button, not on the group, so each button's description repeats what is
// being chosen: with "Glyph width", a button captioned 16 is described as "Glyph width 16". The
// captions are read at the time of the call.
void NameItems(const RadioGroup* group, const char* what) {
    for (int i = 0; i < group->Count(); ++i) {
        QRadioButton* item = group->Item(i);
        item->setAccessibleDescription(
            QStringLiteral("%1 %2").arg(QString::fromUtf8(what), item->text()));
    }
}

} // namespace

void NameControlsForScreenReaders(TForm1& form) {
    Name(form.Button1, "Open", "Choose a font image file and open it for editing");
    Name(form.Edit1, "Page at", "Page address of the memory view, in hexadecimal");
    Name(form.Button2, "Set", "Show the memory view from the page address");
    Name(form.Button3, "Next page (+)", "Move the memory view forward by one whole page");
    Name(form.Button4, "Previous page (-)", "Move the memory view back by one whole page");
    Name(form.Button5, "Next byte (+1)", "Move the page and the glyph forward by one byte");
    Name(form.Button6, "Previous byte (-1)", "Move the page and the glyph back by one byte");
    Name(form.RadioGroup1, "Width", "Glyph width in pixels");
    NameItems(form.RadioGroup1, "Glyph width");
    Name(form.RadioGroup2, "Height", "Glyph height in rows, or a custom height");
    NameItems(form.RadioGroup2, "Glyph height");
    Name(form.Button7, "Previous glyph (<<)", "Move the glyph back by one whole glyph");
    Name(form.Button8, "Next glyph (>>)", "Move the glyph forward by one whole glyph");
    Name(form.Button9, "Previous column (<)", "Move the glyph back by one byte column");
    Name(form.Button10, "Next column (>)", "Move the glyph forward by one byte column");
    Name(form.Edit2, "Custom height", "Enter value then press Enter");
    Name(form.CheckBox1, "SubTitle", "Subtitle glyphs: 16 by 18 pixels, two bytes a row");
    Name(form.Image1, "Memory view of the page",
         "96 byte strips of the page, one byte per pixel row; click a strip to edit its glyph");
    Name(form.Image2, "Glyph preview", "The current glyph at its real size");
    Name(form.Image3, "Zoomed glyph editor",
         "The current glyph eight times enlarged; click a cell to flip its bit in the file");
    Name(form.Image4, "About", "Show the About box");
    // A fixed name here would be read out in place of the text the label shows, so the labels pass
    // null and get a description only.
    Name(form.Label1, nullptr, "Caption of the page address");
    Name(form.Label2, nullptr, "Byte and bit under the pointer in the zoomed editor");
    Name(form.Label3, nullptr, "Caption of the memory view");
    Name(form.Label4, nullptr, "Address of the current glyph");
}

void NameControlsForScreenReaders(TForm2& form) {
    Name(form.Label1, nullptr, "About the program");
    Name(form.Image1, "Program icon", "The program icon");
    Name(form.Label2, nullptr, "Credits");
    Name(form.Button1, "OK", "Close the About box");
}

} // namespace zemlo
