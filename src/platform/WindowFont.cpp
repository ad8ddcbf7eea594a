#include "platform/WindowFont.h"

// Qt
#include <QFile>
#include <QFontDatabase>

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
    if (!HaveClassicFace()) {
        font = QFont(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(kPixelSize);
    return font;
}

} // namespace zemlo
