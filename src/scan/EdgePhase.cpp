#include "scan/EdgePhase.h"

#include "model/ImageFile.h"

// Std
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zemlo::scan {

namespace {

// Fewer glyphs than this give no reliable picture of which bytes are mostly blank.
constexpr int64_t kFewestGlyphs = 8;
// How far the boundary may slide, in rows: blank rows at a glyph's top and bottom are rarely
// more than three together.
constexpr int32_t kWidestShift = 3;
// The filler just beside the table, from which its share of zero bytes is learnt: the bytes
// right next to it, which the edge bytes are most like (padding often ends at a table).
constexpr int64_t kFillerSample = 8;
// Places blank in at least this share of the glyphs; only their bytes tell the edges, as an
// inked byte looks much like filler.
constexpr double kMostlyBlank = 0.9;
// The evidence by which a slid boundary must beat a nearer one: more than two blank bytes can
// give beside filler that is blank one byte in four (2 log(0.98 / 0.25) = 2.73), as two filler
// bytes next to a table may be blank by chance (a gzip stream ends in the high bytes of its
// length, zero), and the boundary read from the glyphs themselves is rarely wrong.
constexpr double kClearly = 3.5;

// Firmware often aligns its tables to 16 bytes, with zero padding before them: a boundary that
// starts the table at such an offset after a padding byte (0x00, or 0xFF of erased flash) is the
// likelier one; one inside a glyph left out of the table is not. Weighed as a little less than the
// evidence that must be clear, so that alignment alone moves no table, but with the edge bytes
// that favour the same shift it does.
constexpr double kAlignedEvidence = 3.0;

double Clamp(double p) {
    return std::clamp(p, 0.02, 0.98);
}

// Per place in the cell (under the reported boundary), the share of the table's glyphs whose
// byte there is 0, the first and last glyphs (which may be cut) left out. A share, not "in every
// glyph": one accented capital inks a row every other glyph leaves blank.
std::vector<double> ZeroShares(const std::vector<uint8_t>& bytes, int64_t first, int64_t glyphs,
                               int32_t cell) {
    std::vector<double> share(static_cast<std::size_t>(cell), 0);
    for (int64_t g = 1; g + 1 < glyphs; ++g) {
        for (int32_t p = 0; p < cell; ++p) {
            share[static_cast<std::size_t>(p)] +=
                bytes[static_cast<std::size_t>(first + g * cell + p)] == 0 ? 1 : 0;
        }
    }
    for (double& s : share) {
        s = Clamp(s / static_cast<double>(glyphs - 2));
    }
    return share;
}

// The filler beside the table: the shares of its bytes that are 0x00 and 0xFF.
struct Filler {
    double zero = 0;
    double erased = 0;
};

Filler FillerShares(const std::vector<uint8_t>& bytes, int64_t begin, int64_t end) {
    const auto share = [&](uint8_t value) {
        const auto n = std::count(bytes.begin() + begin, bytes.begin() + end, value);
        return Clamp(static_cast<double>(n) / static_cast<double>(end - begin));
    };
    return {share(0x00), share(0xFF)};
}

} // namespace

void SettleGlyphBoundary(const ImageReader& image, FoundFont& font) {
    const int32_t cell = font.layout.ByteCount();
    const int32_t widest = std::min(kWidestShift, font.layout.Rows() - 1);
    if (font.glyphs < kFewestGlyphs || widest <= 0) {
        return;
    }
    // The table and a glyph's worth of bytes on each side (before offset 0 they read as zeros).
    const int64_t margin = std::max<int64_t>(kFillerSample, cell);
    const int64_t length = font.glyphs * cell;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length + 2 * margin));
    image.ReadAt(font.offset - margin, bytes);
    const int64_t start = margin;
    const int64_t end = margin + length;
    const std::vector<double> share = ZeroShares(bytes, start, font.glyphs, cell);
    const Filler before = FillerShares(bytes, start - kFillerSample, start);
    const Filler after = FillerShares(bytes, end, end + kFillerSample);
    // Whether the cell from `from` looks like another glyph of the table, one its growth
    // stopped short of: inked, and blank where the glyphs mostly are, likelier so than bytes as
    // often zero anywhere in the cell (where the glyphs are mostly inked, a sparse glyph would
    // look unlike them). Then the table goes on and the bytes there tell nothing of where it
    // ends.
    double mean = 0;
    for (const double z : share) {
        mean += z / static_cast<double>(cell);
    }
    const auto anotherGlyph = [&](int64_t from) {
        bool ink = false;
        double likelier = 0;
        for (int32_t p = 0; p < cell; ++p) {
            const double z = share[static_cast<std::size_t>(p)];
            const bool set = bytes[static_cast<std::size_t>(from + p)] != 0;
            ink = ink || set;
            if (z >= 0.5) {
                likelier += set ? std::log((1 - z) / (1 - mean)) : std::log(z / mean);
            }
        }
        return ink && likelier > 0;
    };
    const bool openBefore = anotherGlyph(start - cell);
    const bool openAfter = anotherGlyph(end);
    // The evidence that byte i belongs to the table, in its place under the reported boundary,
    // rather than to the filler beside it. Erased flash is 0xFF throughout: an inked byte of any
    // other value (a descender's stroke) is unlike it.
    const auto evidence = [&](int64_t i, const Filler& filler) {
        const double zero = share[static_cast<std::size_t>(((i - start) % cell + cell) % cell)];
        if (zero < kMostlyBlank) {
            return 0.0;
        }
        const uint8_t byte = bytes[static_cast<std::size_t>(i)];
        if (byte == 0x00) {
            return std::log(zero / filler.zero);
        }
        const double inked =
            byte == 0xFF ? 1 - filler.zero : Clamp(1 - filler.zero - filler.erased);
        return std::log((1 - zero) / inked);
    };
    const auto sum = [&](int64_t from, int64_t to, const Filler& filler) {
        double total = 0;
        for (int64_t i = from; i < to; ++i) {
            total += evidence(i, filler);
        }
        return total;
    };
    // Sliding the boundary by `shift` bytes takes bytes in at one edge and gives as many up at
    // the other. Neither edge may speak against it: the last glyphs' descenders or the first
    // ones' accents ink places the others leave blank, and alone they look like filler. And the
    // bytes taken in must border filler, not more glyphs. Where what lies beyond the edge giving
    // bytes up looks like more glyphs (a program's header after the table), that edge is unsure:
    // its bytes may still speak against the slide, but not for it.
    const auto gain = [&](int32_t shift) {
        const bool open = shift < 0 ? openBefore : openAfter;
        const bool givingUpOpen = shift < 0 ? openAfter : openBefore;
        const double in =
            shift < 0 ? sum(start + shift, start, before) : sum(end, end + shift, after);
        const double out =
            shift < 0 ? -sum(end + shift, end, after) : -sum(start, start + shift, before);
        return open || in < 0 || out < 0 ? 0.0 : in + (givingUpOpen ? 0.0 : out);
    };
    // Only where the table borders filler at both ends: where more glyphs lie beyond an end,
    // the table's start is not where the firmware put it.
    const bool whole = !openBefore && !openAfter;
    const auto aligned = [&](int32_t shift) {
        const uint8_t previous = bytes[static_cast<std::size_t>(start + shift - 1)];
        const bool padded = previous == 0x00 || previous == 0xFF;
        return whole && padded && (font.offset + shift) % kTableAlignment == 0 ? kAlignedEvidence
                                                                               : 0.0;
    };
    int32_t best = 0;
    double bestGain = 0;
    // By whole rows: Sub's rows are two bytes, and half a row off reads every glyph wrong.
    const int32_t row = font.layout.IsSub() ? 2 : 1;
    for (int32_t step = row; step <= widest * row; step += row) {
        for (const int32_t shift : {-step, step}) {
            const double edges = gain(shift);
            const double g = edges > 0 ? edges + aligned(shift) - aligned(0) : 0.0;
            if (g > bestGain + kClearly) {
                best = shift;
                bestGain = g;
            }
        }
    }
    font.offset += best;
}

} // namespace zemlo::scan
