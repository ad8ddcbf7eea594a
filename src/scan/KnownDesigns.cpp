#include "scan/KnownDesigns.h"

// Std
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace zemlo::scan {

namespace {

struct Design {
    int32_t rows;
    int32_t belowBaseline;
    int32_t belowDescenders;
};

// The descents Debian's console and X11 bitmap fonts of each height are drawn with
// (console-setup-linux, xfonts-base), measured as MeasureDescent does over runs of glyphs such
// as firmware holds, and kept where at least four fonts show them (three over their ASCII
// glyphs). Most heights have one or two: a glyph read from a row early or late looks like none
// of them. At 12 rows, X11's Clean faces keep three rows below the baseline; over the accented
// upper halves of eight of their encodings the cedillas and ogoneks, most of the descenders
// there, end a row above the cell's bottom. At 14 rows, the Ethiopian faces (Goha and Goha
// Classic) keep three below the baseline and end their descenders two above the bottom; two
// fonts only, but read a row early they match the other 14-row designs, and a row late none.
// At 16 rows, Fixed sits two rows lower than Terminus and VGA; at 32, VGA two rows higher than
// Terminus.
constexpr std::array kDesigns{
    Design{6, 1, 0},  Design{7, 1, 0},  Design{8, 1, 0},  Design{9, 2, 0},  Design{10, 2, 0},
    Design{12, 2, 0}, Design{12, 3, 0}, Design{12, 3, 1}, Design{13, 2, 0}, Design{13, 2, 1},
    Design{14, 2, 0}, Design{14, 3, 1}, Design{14, 3, 2}, Design{15, 3, 0}, Design{16, 4, 1},
    Design{16, 2, 0}, Design{16, 4, 0}, Design{18, 3, 0}, Design{18, 4, 1}, Design{18, 4, 2},
    Design{18, 4, 0}, Design{18, 4, 3}, Design{20, 4, 1}, Design{20, 4, 0}, Design{22, 5, 1},
    Design{22, 5, 0}, Design{24, 5, 1}, Design{24, 5, 0}, Design{28, 6, 1}, Design{28, 4, 0},
    Design{28, 6, 0}, Design{28, 6, 2}, Design{32, 6, 1}, Design{32, 8, 2},
};

// A reading without descenders matches a design's baseline but not its descenders; the
// evidence it gives is worth half a row.
constexpr int32_t kUnknownDescendersTenths = 5;

} // namespace

std::optional<int32_t> DesignMismatch(int32_t rows, const CellDescent& descent) {
    int32_t best = std::numeric_limits<int32_t>::max();
    for (const Design& design : kDesigns) {
        if (design.rows != rows) {
            continue;
        }
        const int32_t baseline = 10 * std::abs(descent.belowBaseline - design.belowBaseline);
        const int32_t descenders =
            descent.belowDescenders
                ? 10 * std::abs(*descent.belowDescenders - design.belowDescenders)
                : kUnknownDescendersTenths;
        best = std::min(best, baseline + descenders);
    }
    if (best == std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return best;
}

} // namespace zemlo::scan
