// Another program on the X clipboard, for the real-window tests: offers an image as a drawing
// program does, or reads back what the editor offered.
//   clipboard_peer offer-image FILE   owns the clipboard with FILE's image until killed
//   clipboard_peer text               prints the clipboard's text
//   clipboard_peer png FILE           writes the clipboard's image/png data to FILE

// Std
#include <cstdio>

// Qt
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString mode = arguments.value(1);
    if (mode == QStringLiteral("offer-image") && arguments.size() == 3) {
        const QImage image(arguments.at(2));
        if (image.isNull()) {
            std::fputs("clipboard_peer: cannot read the image\n", stderr);
            return 1;
        }
        clipboard->setImage(image);
        std::puts("ready");
        std::fflush(stdout);
        return QGuiApplication::exec();
    }
    if (mode == QStringLiteral("text") && arguments.size() == 2) {
        std::fputs(clipboard->text().toUtf8().constData(), stdout);
        return 0;
    }
    if (mode == QStringLiteral("png") && arguments.size() == 3) {
        const QMimeData* data = clipboard->mimeData();
        if (data == nullptr || !data->hasFormat(QStringLiteral("image/png"))) {
            std::fputs("clipboard_peer: no image/png on the clipboard\n", stderr);
            return 1;
        }
        QFile file(arguments.at(2));
        return file.open(QIODevice::WriteOnly) &&
                       file.write(data->data(QStringLiteral("image/png"))) > 0
                   ? 0
                   : 1;
    }
    std::fputs("usage: clipboard_peer offer-image FILE | text | png FILE\n", stderr);
    return 2;
}
