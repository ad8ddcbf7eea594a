#include "app/CommandLine.h"
#include "app/ProgramIcon.h"
#include "app/zemlofont.h"
#include "platform/ApplicationTitle.h"
#include "platform/WindowPlacement.h"

// Std
#include <cstdio>

// Qt
#include <QApplication>
#include <QPushButton>

namespace {

// The editor's one state record, read and written by every handler.
zemlo::EditorState EditorState;

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before any application object: a bad argument ends the program before a window (or
    // even a display connection) exists.
    const zemlo::CommandLine line = zemlo::ReadCommandLine(Arguments(argc, argv));
    if (!line.run) {
        std::fputs(line.output.c_str(), stdout);
        std::fputs(line.error.c_str(), stderr);
        return line.status;
    }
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
    form1.SetReadOnly(line.options.readOnly);
    form1.show();
    form1.Button1->setFocus();
    if (line.options.file) {
        const zemlo::LaunchOptions& options = line.options;
        form1.OpenFromCommandLine(
            *options.file,
            zemlo::FormatOf(options, 8 * EditorState.GlyphWidth, EditorState.GlyphHeight),
            options.address);
    }
    return QApplication::exec();
}
