// The floor for the editor's start-up: the least a Qt Widgets program does to map a window of
// the main window's title and size. With --label it also shows one line of text, which is what
// any window with a caption pays on top: fontconfig, the font database and a font engine.

// Qt
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ZEMLO Font Editor"));
    window.setFixedSize(412, 473);
    if (QApplication::arguments().contains(QStringLiteral("--label"))) {
        auto* label = new QLabel(QStringLiteral("Memory View"), &window);
        label->move(272, 24);
    }
    window.show();
    return QApplication::exec();
}
