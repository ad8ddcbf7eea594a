// The program icon as Qt reads it: the XPM sources the window uses, and the hicolor PNGs the
// desktop uses, which make-icons.sh derives from them and which are committed beside them.

#include "app/icon/zemlofont-16.xpm"
#include "app/icon/zemlofont.xpm"

// Std
#include <set>
#include <string>

// Qt
#include <QColor>
#include <QImage>
#include <QString>

// GoogleTest
#include <gtest/gtest.h>

namespace {

// Written as red, green and blue with the alpha byte zero, so a pixel must lose its alpha before
// it is looked up here.
const std::set<QRgb> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// One common format with alpha lets pixels from XPM and PNG be compared directly. An unreadable
// image stays null through the conversion, and the tests check for that.
QImage FromXpm(const char* const xpm[]) {
    return QImage(xpm).convertToFormat(QImage::Format_ARGB32);
}

QImage Png(int size) {
    // The directory macro must expand to a string literal, because it is joined to the file name
    // at compile time.
    const QString path =
        QStringLiteral(ZEMLO_ICON_PNG_DIR "/zemlofont-%1.png").arg(QString::number(size));
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Nearest neighbour, sampling each target pixel's centre: what the hicolor sizes promise.
QImage Nearest(const QImage& source, int size) {
    // The centre of target pixel x is (x + 1/2) * width / size, doubled above and below to stay in
    // integers. From 32 to 48, targets 1 and 2 give 96 / 96 and 160 / 96, both source pixel 1. The
    // last one, 95 * 32 / 96, gives 31 and stays inside. At equal sizes each pixel maps to itself.
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            scaled.setPixel(x, y,
                            source.pixel((2 * x + 1) * source.width() / (2 * size),
                                         (2 * y + 1) * source.height() / (2 * size)));
        }
    }
    return scaled;
}

// Fully transparent pixels are equal whatever colour they carry.
std::string FirstDifference(const QImage& expected, const QImage& actual) {
    // Has to come first, because the loops read both images with the coordinates of the expected
    // one.
    if (expected.size() != actual.size()) {
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            const QRgb a = actual.pixel(x, y);
            if (e != a && (qAlpha(e) != 0 || qAlpha(a) != 0)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       QColor::fromRgba(a).name(QColor::HexArgb).toStdString() + ", expected " +
                       QColor::fromRgba(e).name(QColor::HexArgb).toStdString();
            }
        }
    }
    // An empty string means that the images match; callers test for that.
    return {};
}

// Sorts pixels by alpha: 0, 255 or anything between. Only opaque pixels add a colour, so whatever
// colour hides under the mask is not held against the palette.
struct Census {
    int transparent = 0;
    int opaque = 0;
    int translucent = 0;
    std::set<QRgb> colours;
};

Census Count(const QImage& image) {
    Census census;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0) {
                ++census.transparent;
            } else if (qAlpha(p) == 255) {
                ++census.opaque;
                // Drops the alpha byte so that the value has the same form as the entries of
                // kVgaPalette.
                census.colours.insert(p & 0xFFFFFF);
            } else {
                ++census.translucent;
            }
        }
    }
    return census;
}

struct Source {
    const char* name;
    const char* const* xpm;
    // Expected width and height in pixels; the icons are square.
    int size;
};

const Source kSources[] = {
    {"zemlofont.xpm", zemlofont_xpm, 32},
    {"zemlofont-16.xpm", zemlofont_16_xpm, 16},
};

TEST(ProgramIcon, XpmSourcesAreSixteenVgaColoursWithAMask) {
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.name);
        const QImage image = FromXpm(source.xpm);
        // ASSERT leaves the whole test, so after an unreadable source the next one is not checked.
        ASSERT_FALSE(image.isNull()) << "Qt could not read the XPM";
        EXPECT_EQ(image.width(), source.size);
        EXPECT_EQ(image.height(), source.size);

        const Census census = Count(image);
        EXPECT_EQ(census.translucent, 0) << "a mask is all or nothing";
        EXPECT_GT(census.transparent, 0) << "the mask should cut the outline free";
        EXPECT_GT(census.opaque, census.transparent);
        EXPECT_LE(census.colours.size(), 16U);
        for (const QRgb c : census.colours) {
            EXPECT_TRUE(kVgaPalette.contains(c))
                << QColor::fromRgb(c).name().toStdString() << " is not a VGA palette colour";
        }
    }
}

// Pairs a PNG size with the XPM it must reproduce, which may have another size.
struct Derived {
    int size;
    const char* const* xpm;
};

// 16 is drawn by hand; 32 is the design itself; 48 and 256 are it by nearest neighbour.
const Derived kHicolorSizes[] = {
    {16, zemlofont_16_xpm},
    {32, zemlofont_xpm},
    {48, zemlofont_xpm},
    {256, zemlofont_xpm},
};

TEST(ProgramIcon, HicolorPngsShowTheXpmDesign) {
    for (const Derived& derived : kHicolorSizes) {
        SCOPED_TRACE("zemlofont-" + std::to_string(derived.size) + ".png");
        const QImage png = Png(derived.size);
        // Checked before comparing, so a missing file is reported as such and not as a difference
        // in size.
        ASSERT_FALSE(png.isNull()) << "missing or unreadable; run src/app/icon/make-icons.sh";
        const std::string difference =
            FirstDifference(Nearest(FromXpm(derived.xpm), derived.size), png);
        EXPECT_TRUE(difference.empty())
            << difference << "; run src/app/icon/make-icons.sh and commit the PNGs";
    }
}

} // namespace
