#pragma once

#include "model/GlyphBitmap.h"

// Std
#include <memory>
#include <optional>

class QImage;
class QMimeData;

namespace zemlo::controls {

// The clipboard form of a glyph: a 1-bit PNG, black on white at 1:1 ("image/png"), and the
// '#'/'.' text ("text/plain").
[[nodiscard]] std::unique_ptr<QMimeData> GlyphMimeData(const GlyphBitmap& glyph);

// What the clipboard holds as a glyph: any image (preferred, since a drawing program's copy
// may also carry a file name as text), else '#'/'.' text; none for anything else.
[[nodiscard]] std::optional<GlyphBitmap> GlyphFromMimeData(const QMimeData& data);

// An image as glyph pixels, one per image pixel: dark, that is a luminance below 128 once the
// pixel is laid over white (so transparent is clear), is set.
[[nodiscard]] GlyphBitmap GlyphFromImage(const QImage& image);

} // namespace zemlo::controls
