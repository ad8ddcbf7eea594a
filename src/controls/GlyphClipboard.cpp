/*
 * Converts a glyph to clipboard data and back, keeping no state between calls. A copy carries the
 * same picture twice, as PNG and as text. A paste tries images first and reduces them to set and
 * clear pixels by brightness; text is parsed only when no image decodes.
 */
#include "controls/GlyphClipboard.h"

#include "model/GlyphText.h"

// Qt
#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace zemlo::controls {

namespace {

constexpr int kDarkBelow = 128;
const QString kPngType = QStringLiteral("image/png");

QByteArray Png(const GlyphBitmap& glyph) {
    QImage image(glyph.Width(), glyph.Height(), QImage::Format_Mono);
    // A mono image stores colour indexes: 0 is white and 1 black here, so a set glyph pixel is
    // written as 1.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int32_t y = 0; y < glyph.Height(); ++y) {
        for (int32_t x = 0; x < glyph.Width(); ++x) {
            image.setPixel(x, y, glyph.Get(x, y) ? 1 : 0);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The first image the data carries: Qt's own image, else any image/* type that decodes.
std::optional<QImage> ImageOf(const QMimeData& data) {
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            return image;
        }
    }
    // Reached also when Qt reports an image but hands over a null one; the encoded formats are
    // then tried one by one.
    QStringList types = data.formats();
    // PNG first: it is lossless, and what this editor offers.
    types.removeAll(kPngType);
    // Taken out first so that it is not tried twice. It is put in front even if the data does not
    // offer it; hasFormat below skips it then.
    types.prepend(kPngType);
    for (const QString& type : types) {
        if (type.startsWith(QStringLiteral("image/")) && data.hasFormat(type)) {
            const QImage image = QImage::fromData(data.data(type));
            if (!image.isNull()) {
                return image;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<QMimeData> GlyphMimeData(const GlyphBitmap& glyph) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kPngType, Png(glyph));
    data->setText(QString::fromStdString(glyph.ToText()));
    return data;
}

GlyphBitmap GlyphFromImage(const QImage& image) {
    // ARGB32 keeps the colour channels unmultiplied by alpha, as the blend below expects, and lets
    // a scan line be read as an array of QRgb.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    GlyphBitmap glyph(pixels.width(), pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Over white: what the user sees of a transparent pixel.
            const auto over = [alpha](int channel) {
                // Black at alpha 128 becomes 255 * 127 / 255 = 127, just dark enough to be set; at
                // alpha 127 it becomes 128 and stays clear.
                return (channel * alpha + 255 * (255 - alpha)) / 255;
            };
            const int luminance = qGray(over(qRed(pixel)), over(qGreen(pixel)), over(qBlue(pixel)));
            glyph.Set(x, y, luminance < kDarkBelow);
        }
    }
    return glyph;
}

std::optional<GlyphBitmap> GlyphFromMimeData(const QMimeData& data) {
    if (const std::optional<QImage> image = ImageOf(data)) {
        return GlyphFromImage(*image);
    }
    if (data.hasText()) {
        return GlyphFromText(data.text().toStdString());
    }
    return std::nullopt;
}

} // namespace zemlo::controls
