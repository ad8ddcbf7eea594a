/*
 * Asks Qt's accessibility layer what a screen reader would be told about the form's controls. The
 * Accessible helper fetches a name or description for a widget, and the tests check that these
 * exist, differ between controls, follow the visible captions and track status labels as they
 * change.
 */
#include "FormFixture.h"

// Std
#include <set>

// Qt
#include <QAccessible>

namespace zemlo::test {
namespace {

// Without an accessible interface the result is an empty string, so the checks below fail instead
// of dereferencing null.
QString Accessible(QWidget* control, QAccessible::Text what) {
    QAccessibleInterface* info = QAccessible::queryAccessibleInterface(control);
    return info != nullptr ? info->text(what) : QString();
}

using AccessibilityTest = FormTest;

TEST_F(AccessibilityTest, EveryControlCanBeToldApartByAScreenReader) {
    std::vector<QWidget*> controls{
        form->Button1, form->Edit1,   form->Button2,     form->Button3,     form->Button4,
        form->Button5, form->Button6, form->RadioGroup1, form->RadioGroup2, form->Button7,
        form->Button8, form->Button9, form->Button10,    form->Edit2,       form->CheckBox1,
        form->Image1,  form->Image2,  form->Image3,      form->Image4,      form->Label1,
        form->Label3};
    std::set<QString> names;
    for (QWidget* control : controls) {
        const QString name = Accessible(control, QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << control->objectName().toStdString();
        EXPECT_FALSE(Accessible(control, QAccessible::Description).isEmpty())
            << control->objectName().toStdString();
        // insert() reports false in second when the name is already in the set, which catches a
        // duplicate at the control that repeats it.
        EXPECT_TRUE(names.insert(name).second) << "two controls are called " << name.toStdString();
    }
    // The captions are in the names, so what is heard matches what is seen.
    EXPECT_TRUE(Accessible(form->Button3, QAccessible::Name).contains(QStringLiteral("(+)")));
    EXPECT_EQ(Accessible(form->Label1, QAccessible::Name), QStringLiteral("Page at :"));
    EXPECT_EQ(Accessible(form->RadioGroup2->Item(4), QAccessible::Name), QStringLiteral("Custom"));
    EXPECT_EQ(Accessible(form->Edit2, QAccessible::Description),
              QStringLiteral("Enter value then press Enter"));
}

TEST_F(AccessibilityTest, StatusLabelsReportTheirText) {
    Open(MakeImage());
    EXPECT_EQ(Accessible(form->Label4, QAccessible::Name),
              QStringLiteral("Symbol at : 0x00060F00"));
    MoveTo(form->Image3, {21, 45});
    // With 8-pixel cells and one byte per row, y 45 is row 5 and x 21 is column 2: 0x00060F00 + 5
    // and bit 2, counted from the left.
    EXPECT_EQ(Accessible(form->Label2, QAccessible::Name),
              QStringLiteral("Address 0x00060F05 Bit - 2"));
}

TEST_F(AccessibilityTest, TheAboutBoxIsNamedToo) {
    EXPECT_EQ(Accessible(form->Form2->Button1, QAccessible::Name), QStringLiteral("OK"));
    EXPECT_FALSE(Accessible(form->Form2->Image1, QAccessible::Name).isEmpty());
    EXPECT_TRUE(Accessible(form->Form2->Label1, QAccessible::Name)
                    .startsWith(QStringLiteral("ZEMLO Font Editor")));
}

} // namespace
} // namespace zemlo::test
