#include "platform/WindowFont.h"

// Qt
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace zemlo {

namespace {

constexpr const char* kFamily = "MS Sans Serif";
constexpr const char* kWineFont = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr int kPixelSize = 11;

bool HaveClassicFace() {
    if (QFontDatabase::families().contains(QString::fromLatin1(kFamily))) {
        return true;
    }
    // Only the TrueType file carries glyphs; the .fon bitmaps report the family but draw none.
    return QFile::exists(QString::fromLatin1(kWineFont)) &&
           QFontDatabase::addApplicationFont(QString::fromLatin1(kWineFont)) >= 0;
}

} // namespace

QFont WindowFont() {
    QFont font(QString::fromLatin1(kFamily));
    // The classic face has only bitmap strikes: on a scaled screen Qt would draw them at their
    // own size on doubled spacing, so a scalable sans of the same size is used there.
    const bool scaled = qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0;
    if (scaled || !HaveClassicFace()) {
        // Faces with Arial's narrow metrics keep every caption inside its control, as the
        // classic face does; the generic sans is the last resort.
        font = QFont();
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                          QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kPixelSize);
    return font;
}

} // namespace zemlo
