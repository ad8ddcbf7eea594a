/*
 * Redraws each loaded glyph into a fresh cell of the layout's size, one result per source glyph in
 * the same order, and notes the codes of those that lost pixels.
 */
#include "fonts/Fitting.h"

namespace zemlo {

FittedGlyphs FitGlyphs(const LoadedFont& font, const GlyphLayout& layout) {
    FittedGlyphs fitted;
    fitted.glyphs.reserve(font.glyphs.size());
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const SourceGlyph& source = font.glyphs[i];
        const int32_t left = source.left;
        // source.top counts rows up from the baseline; this turns it into rows down from the
        // cell's top. Ascent 13 and top 9 start the bitmap at row 4, while a glyph rising above
        // the ascent gets a negative row.
        const int32_t top = font.ascent - source.top;
        GlyphBitmap cell(layout.Width(), layout.Height());
        int32_t lost = 0;
        for (int32_t y = 0; y < source.bitmap.Height(); ++y) {
            for (int32_t x = 0; x < source.bitmap.Width(); ++x) {
                if (!source.bitmap.Get(x, y)) {
                    continue;
                }
                const int32_t cx = left + x;
                const int32_t cy = top + y;
                if (cx < 0 || cy < 0 || cx >= layout.Width() || cy >= layout.Height()) {
                    ++lost;
                } else {
                    cell.Set(cx, cy, true);
                }
            }
        }
        if (lost > 0) {
            fitted.clipped.push_back(font.first + static_cast<uint32_t>(i));
        }
        fitted.glyphs.push_back(std::move(cell));
    }
    return fitted;
}

} // namespace zemlo
