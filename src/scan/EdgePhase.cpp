#include "scan/EdgePhase.h"

#include "model/ImageFile.h"

// Std
#include <algorithm>
#include <vector>

namespace zemlo::scan {

namespace {

// Fewer glyphs than this give no reliable picture of which bytes are always blank.
constexpr int64_t kFewestGlyphs = 8;

// The cell positions (0..P-1, under the reported boundary) whose byte is 0 in every glyph of the
// table but its first and last, which may be cut.
std::vector<int32_t> AlwaysBlank(const std::vector<uint8_t>& bytes, int64_t first, int64_t glyphs,
                                 int32_t cell) {
    std::vector<int32_t> blank;
    for (int32_t p = 0; p < cell; ++p) {
        bool zero = true;
        for (int64_t g = 1; g + 1 < glyphs && zero; ++g) {
            zero = bytes[static_cast<std::size_t>(first + g * cell + p)] == 0;
        }
        if (zero) {
            blank.push_back(p);
        }
    }
    return blank;
}

} // namespace

void SettleGlyphBoundary(const ImageReader& image, FoundFont& font) {
    const int32_t cell = font.layout.ByteCount();
    const int32_t rows = font.layout.Rows();
    if (font.glyphs < kFewestGlyphs) {
        return;
    }
    // The table and a margin of a few cells on each side, enough for every shift tried.
    const int64_t margin = 3 * int64_t{cell};
    const int64_t start = font.offset - margin;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(font.glyphs * cell + 2 * margin));
    image.ReadAt(start, bytes);
    const std::vector<int32_t> blank = AlwaysBlank(bytes, margin, font.glyphs, cell);
    if (blank.empty() || static_cast<int32_t>(blank.size()) == cell) {
        return; // every row carries ink somewhere: the boundary is not free to slide
    }
    // A cell starting `shift` bytes off the reported boundary holds the always-blank bytes at
    // other places of its own.
    const auto glyphLike = [&](int64_t at, int32_t shift) {
        if (at < 0 || at + cell > static_cast<int64_t>(bytes.size())) {
            return false;
        }
        return std::all_of(blank.begin(), blank.end(), [&](int32_t p) {
            const int32_t inCell = ((p - shift) % cell + cell) % cell;
            return bytes[static_cast<std::size_t>(at + inCell)] == 0;
        });
    };
    // For a shift of the boundary, the longest run of glyph-like cells through the middle, among
    // the same cells for every shift: the table's and two more on each side.
    const int64_t middle = font.glyphs / 2;
    const auto run = [&](int32_t shift) {
        const auto at = [&](int64_t j) { return margin + j * cell + shift; };
        int64_t count = 0;
        for (int64_t j = middle; j >= -2 && glyphLike(at(j), shift); --j) {
            ++count;
        }
        for (int64_t j = middle + 1; j <= font.glyphs + 1 && glyphLike(at(j), shift); ++j) {
            ++count;
        }
        return count;
    };
    int32_t best = 0;
    int64_t bestRun = run(0);
    for (int32_t step = 1; step < rows; ++step) {
        for (const int32_t shift : {-step, step}) {
            const int64_t length = run(shift);
            if (length > bestRun) {
                best = shift;
                bestRun = length;
            }
        }
    }
    font.offset += best;
}

} // namespace zemlo::scan
