#include "app/ProgramIcon.h"
#include "app/zemlofont.h"
#include "platform/ApplicationTitle.h"
#include "platform/WindowPlacement.h"

// Qt
#include <QApplication>
#include <QPushButton>

namespace {

// The editor's one state record, read and written by every handler.
zemlo::EditorState EditorState;

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString title = QString::fromStdString(
        zemlo::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    QApplication::setApplicationName(title);
    QApplication::setWindowIcon(zemlo::ProgramWindowIcon());
    // Lets desktop shells match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zemlofont.zemlofont"));

    zemlo::TForm1 form1(EditorState, title);
    QObject::connect(&form1, &zemlo::TForm1::closed, &application, &QApplication::quit);
    zemlo::CentreOnDesktop(form1);
    form1.show();
    form1.Button1->setFocus();
    return QApplication::exec();
}
