#include "scan/ChunkScan.h"

#include "scan/EdgePhase.h"
#include "scan/HotPath.h"
#include "scan/KnownDesigns.h"
#include "scan/TableMetrics.h"

// Std
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <tuple>

namespace zemlo::scan {

namespace {

// A window holds this many rows periods of a candidate height: enough glyph boundaries to see
// them line up, few enough that a table of 16 small glyphs fills most of a window.
constexpr int32_t kPeriods = 16;
constexpr int64_t kLongestWindow = int64_t{kPeriods} * GlyphLayout::kMaxOrdRows;
// Boundaries where a stroke goes on anyway (box-drawing glyphs span the whole cell).
constexpr int32_t kMaxStrokesAtBreak = 2;
constexpr int32_t kSubPeriod = 2 * GlyphLayout::kSubRows;

// 1 where a byte shares a set pixel with the byte `gap` before it: a stroke going on downwards
// (gap 1 in column-major Ord glyphs, gap 2 in the two-byte rows of Sub).
std::vector<uint8_t> Continuity(std::span<const uint8_t> bytes, std::size_t gap) {
    std::vector<uint8_t> out(bytes.size(), 0);
    for (std::size_t i = gap; i < bytes.size(); ++i) {
        out[i] = (bytes[i] & bytes[i - gap]) != 0 ? 1 : 0;
    }
    return out;
}

// Per phase of the period, how many of the window's periods carry a stroke on at that phase.
struct Profile {
    std::array<int32_t, 64> strokes{};
    int32_t period = 0;
    [[nodiscard]] int32_t At(int64_t phase) const {
        while (phase < 0) {
            phase += period;
        }
        while (phase >= period) {
            phase -= period;
        }
        return strokes[static_cast<std::size_t>(phase)];
    }
};

Profile MakeProfile(const std::vector<uint8_t>& continuity, std::size_t start, int32_t period) {
    Profile profile;
    profile.period = period;
    const uint8_t* at = continuity.data() + start;
    for (int32_t k = 0; k < kPeriods; ++k, at += period) {
        for (int32_t p = 0; p < period; ++p) {
            profile.strokes[static_cast<std::size_t>(p)] += at[p];
        }
    }
    return profile;
}

// Where the glyph boundaries of a profile fall: the middle of the stretch of phases where
// strokes stop. None when strokes stop nowhere, when there are too few strokes to tell, or when
// they also stop at a shorter period (that period is the real one).
struct Boundary {
    bool found = false;
    int32_t phase = 0;  // the middle of the stretch
    int32_t length = 0; // phases in it
};

bool AlsoStopsAtShorterPeriod(const Profile& profile, int32_t phase, int32_t minimumPeriod) {
    for (int32_t parts = 2; profile.period / parts >= minimumPeriod; ++parts) {
        if (profile.period % parts != 0) {
            continue;
        }
        const int32_t shorter = profile.period / parts;
        bool all = true;
        for (int32_t k = 1; k < parts && all; ++k) {
            all = profile.At(phase + k * shorter) <= kMaxStrokesAtBreak + 1;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

Boundary FindBoundary(const Profile& profile, int32_t minimumPeriod) {
    const int32_t period = profile.period;
    int32_t least = 0;
    int32_t strong = 0;
    for (int32_t p = 0; p < period; ++p) {
        if (profile.At(p) < profile.At(least)) {
            least = p;
        }
        strong += profile.At(p) >= kPeriods / 3 ? 1 : 0;
    }
    const int32_t minimum = profile.At(least);
    if (minimum > kMaxStrokesAtBreak || strong < 2) {
        return {};
    }
    // The stretch around the least phase where strokes stay (about) as few.
    const int32_t limit = std::max(minimum, 1);
    int32_t first = least;
    int32_t length = 1;
    while (length < period && profile.At(first - 1) <= limit) {
        --first;
        ++length;
    }
    while (length < period && profile.At(first + length) <= limit) {
        ++length;
    }
    if (length >= period - 1) {
        return {};
    }
    const int32_t middle = ((first + length / 2) % period + period) % period;
    if (AlsoStopsAtShorterPeriod(profile, middle, minimumPeriod)) {
        return {};
    }
    return {true, middle, length};
}

// Whether a stretch reads as column-major glyph data: a stored byte's last pixel and the next
// byte's first do not run on into each other much more rarely than pixels inside a byte do. A
// picture or code stored byte after byte runs on there as much.
ZEMLO_COUNTS_BITS bool ReadsAsColumns(std::span<const uint8_t> bytes, int64_t first, int64_t length,
                                      int64_t quarters = 3) {
    int64_t wrapShared = 0;
    int64_t wrapEither = 0;
    int64_t insideShared = 0;
    int64_t insideEither = 0;
    const auto end = static_cast<std::size_t>(
        std::min<int64_t>(first + length, static_cast<int64_t>(bytes.size()) - 1));
    for (auto i = static_cast<std::size_t>(std::max<int64_t>(first, 0)); i < end; ++i) {
        const unsigned a = bytes[i];
        const bool last = (a & 1) != 0;
        const bool next = (bytes[i + 1] & 0x80) != 0;
        wrapShared += last && next ? 1 : 0;
        wrapEither += last || next ? 1 : 0;
        insideShared += std::popcount(a & (a >> 1));
        insideEither += std::popcount((a | (a >> 1)) & 0x7F);
    }
    if (insideEither == 0 || insideShared == 0) {
        return false;
    }
    // wrap / inside <= quarters / 4, in integers.
    return wrapShared * insideEither * 4 <=
           quarters * insideShared * std::max<int64_t>(wrapEither, 1);
}

// Glyph `g` of the run stored from `start`, or nothing where it lies outside the bytes.
std::optional<std::span<const uint8_t>> GlyphAt(std::span<const uint8_t> bytes, int64_t start,
                                                int64_t g, int64_t size) {
    const int64_t at = start + g * size;
    if (at < 0 || at + size > static_cast<int64_t>(bytes.size())) {
        return std::nullopt;
    }
    return bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
}

enum class Fit { Ink, Blank, Misfit };

// Set pixels with a set pixel below them in the glyph stored at `glyph`.
ZEMLO_COUNTS_BITS int64_t StrokePixels(std::span<const uint8_t> glyph, const GlyphLayout& layout) {
    int64_t shared = 0;
    uint32_t above = RowMask(glyph, layout, 0);
    for (int32_t y = 1; y < layout.Rows(); ++y) {
        const uint32_t row = RowMask(glyph, layout, y);
        shared += std::popcount(row & above);
        above = row;
    }
    return shared;
}

// What the table's glyphs look like, pixel place by pixel place: the weight of evidence a set
// or a clear pixel there gives for "a glyph of this table" against "bits as dense anywhere".
struct GlyphModel {
    std::vector<double> clear; // log((1 - p) / (1 - d)) per pixel place
    std::vector<double> set;   // log(p / d) - log((1 - p) / (1 - d))
    double allClear = 0;       // the sum of `clear`
    double meanInk = 0;        // set pixels in an average glyph of the table
};

// A glyph with at most this share of the table's average ink is a mark.
constexpr double kSparseShare = 3;

// Whether the glyph at `at` looks like one of the table's: strokes stop at its top, and its
// pixels are likelier under the table's model than scattered. A blank glyph (a space) neither
// fits nor breaks the table.
ZEMLO_COUNTS_BITS Fit GlyphFit(std::span<const uint8_t> bytes, int64_t at,
                               const GlyphLayout& layout, const GlyphModel& model) {
    const std::span<const uint8_t> glyph =
        bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(layout.ByteCount()));
    double evidence = model.allClear;
    int64_t ink = 0;
    for (std::size_t i = 0; i < glyph.size(); ++i) {
        for (unsigned b = glyph[i]; b != 0; b &= b - 1) {
            evidence += model.set[i * 8 + static_cast<std::size_t>(std::countr_zero(b))];
            ++ink;
        }
    }
    // A mark of a few pixels (an accent or a vowel sign set apart, a dot) tells too little to
    // break the table: it counts as blank.
    if (ink == 0 || (evidence <= 0 && static_cast<double>(ink) * kSparseShare <= model.meanInk)) {
        return Fit::Blank;
    }
    // Strokes stop at the glyph's top: its first row shares no pixel with the row stored before.
    const std::size_t row = layout.IsSub() ? 2 : 1;
    bool breaks = true;
    for (std::size_t i = 0; i < row; ++i) {
        const auto first = static_cast<std::size_t>(at) + i;
        breaks = breaks && (first < row || (bytes[first] & bytes[first - row]) == 0);
    }
    return breaks && evidence > 0 ? Fit::Ink : Fit::Misfit;
}

// A cell inked in every pixel: padding of 0xFF bytes (erased flash) beside the table, or its
// block glyph. Either would blur the model of the letters.
bool Solid(std::span<const uint8_t> glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0xFF; });
}

// A cell with no pixel set.
bool Empty(std::span<const uint8_t> glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t b) { return b == 0; });
}

// The cells on each side of where a table's glyphs are learnt from.
constexpr int64_t kModelReach = 32;

// The model learnt from the glyphs within `reach` cells of `start` that have strokes and (given
// a first guess) fit it, so that bytes bordering the table do not blur it.
GlyphModel LearnModel(std::span<const uint8_t> bytes, int64_t start, const GlyphLayout& layout,
                      const GlyphModel* first, int64_t reach = kModelReach) {
    const int64_t size = layout.ByteCount();
    const auto places = static_cast<std::size_t>(size) * 8;
    std::vector<int32_t> setAt(places, 0);
    int32_t glyphs = 0;
    int64_t ink = 0;
    for (int64_t g = -reach; g < reach; ++g) {
        const std::optional<std::span<const uint8_t>> cell = GlyphAt(bytes, start, g, size);
        if (!cell) {
            continue;
        }
        const std::span<const uint8_t> glyph = *cell;
        if (StrokePixels(glyph, layout) < 2 || Solid(glyph) ||
            (first != nullptr && GlyphFit(bytes, start + g * size, layout, *first) != Fit::Ink)) {
            continue;
        }
        for (std::size_t i = 0; i < glyph.size(); ++i) {
            for (int32_t bit = 0; bit < 8; ++bit) {
                const int32_t on = (glyph[i] >> bit) & 1;
                setAt[i * 8 + static_cast<std::size_t>(bit)] += on;
                ink += on;
            }
        }
        ++glyphs;
    }
    GlyphModel model;
    model.meanInk = static_cast<double>(ink) / std::max(glyphs, 1);
    model.clear.resize(places);
    model.set.resize(places);
    const double n = std::max(glyphs, 1);
    const double density =
        std::clamp(static_cast<double>(ink) / (n * static_cast<double>(places)), 0.02, 0.6);
    for (std::size_t i = 0; i < places; ++i) {
        // Two glyphs' worth of prior keeps a place never seen set from forbidding it.
        const double p = (setAt[i] + 2 * density) / (n + 2);
        model.clear[i] = std::log((1 - p) / (1 - density));
        model.set[i] = std::log(p / density) - model.clear[i];
        model.allClear += model.clear[i];
    }
    return model;
}

// A box-drawing, block or shade glyph: a line down the whole cell or one across from its left
// edge over half its width, and few row patterns besides; or every row inked in one of two
// patterns, none across.
constexpr int32_t kBoxRowPatterns = 4;
constexpr int32_t kShadeRowPatterns = 2;

ZEMLO_COUNTS_BITS bool BoxGlyph(std::span<const uint8_t> glyph, const GlyphLayout& layout) {
    const int32_t width = layout.Width();
    const uint32_t left = 1U << static_cast<uint32_t>(width - 1);
    std::array<uint32_t, kBoxRowPatterns> patterns{};
    int32_t distinct = 0;
    uint32_t down = ~0U;
    const uint32_t full = width == 32 ? ~0U : (1U << static_cast<uint32_t>(width)) - 1;
    bool across = false;
    bool everyRow = true;
    int32_t fullRows = 0;
    for (int32_t y = 0; y < layout.Rows(); ++y) {
        const uint32_t row = RowMask(glyph, layout, y);
        down &= row;
        everyRow = everyRow && row != 0;
        fullRows += row == full ? 1 : 0;
        const int32_t run = std::countl_one(row << static_cast<uint32_t>(32 - width));
        across = across || ((row & left) != 0 && 2 * run >= width);
        const auto seen = patterns.begin() + distinct;
        if (row == 0 || std::find(patterns.begin(), seen, row) != seen) {
            continue;
        }
        if (distinct == kBoxRowPatterns) {
            return false;
        }
        patterns[static_cast<std::size_t>(distinct++)] = row;
    }
    // Blocks ink half the rows across at most, shades none (a picture's black inks more).
    const bool shade = everyRow && distinct <= kShadeRowPatterns && fullRows == 0;
    return ((down != 0 || across) && 2 * fullRows <= layout.Rows()) || shade;
}

// A run of box drawing is passed where it holds this many box glyphs at least, no more than
// this many in a row and this many other glyphs apart, in cells of this many rows at least, and
// this many glyphs past it fit the table.
constexpr int64_t kFewestBoxesPassed = 8;
constexpr int64_t kMostBoxes = 64;
constexpr int64_t kBoxRunGap = 6;
constexpr int32_t kFewestRowsOfBoxes = 8;
constexpr int64_t kFewestGlyphsPastBoxes = 8;

enum class Boxes { Stop, Pass };

// Glyph after glyph from `start` in steps of `step` (+-1) while they look like the table's;
// returns the index of the last one that fits, counted from start. Passing box drawing, a run of
// its glyphs up to kMostBoxes long counts neither for the table nor against it.
int64_t GrowTable(std::span<const uint8_t> bytes, int64_t start, const GlyphLayout& layout,
                  int64_t step, const GlyphModel& model, Boxes boxes = Boxes::Stop) {
    const int64_t size = layout.ByteCount();
    const auto total = static_cast<int64_t>(bytes.size());
    int64_t last = 0;
    int64_t misfits = 0;
    int64_t blanks = 0;
    int64_t boxRun = 0;
    for (int64_t k = step;; k += step) {
        const int64_t at = start + k * size;
        if (at < 0 || at + size > total) {
            break;
        }
        const Fit fit = GlyphFit(bytes, at, layout, model);
        if (fit == Fit::Ink) {
            last = k;
            misfits = std::max<int64_t>(0, misfits - 1);
            blanks = 0;
            boxRun = 0;
        } else if (boxes == Boxes::Pass && fit == Fit::Misfit &&
                   BoxGlyph(
                       bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size)),
                       layout)) {
            if (++boxRun > kMostBoxes) {
                break;
            }
            // The odd symbol between box glyphs (a control picture) breaks no table.
            misfits = std::max<int64_t>(0, misfits - 1);
        } else if (fit == Fit::Blank) {
            if (++blanks > 8) {
                break;
            }
        } else if (++misfits >= 6) {
            break;
        }
    }
    return last;
}

// The model of the table's glyphs around `from`, learnt twice: the second time only from the
// glyphs that fit the first.
GlyphModel LearnAround(std::span<const uint8_t> bytes, int64_t from, const GlyphLayout& layout,
                       int64_t reach = kModelReach) {
    const GlyphModel guess = LearnModel(bytes, from, layout, nullptr, reach);
    return LearnModel(bytes, from, layout, &guess, reach);
}

struct Candidate {
    GlyphLayout layout;
    int64_t start = 0; // a glyph's first byte, within the chunk
};

// A stretch of the chunk where glyph boundaries line up at some period.
struct Region {
    int64_t begin = 0;
    int64_t end = 0;
    // The readings worth trying in it: bit r for Ord glyphs of r rows, bit 0 for Sub.
    uint64_t readings = ~uint64_t{0};
    int32_t columns = GlyphLayout::kMaxOrdColumns; // the widest Ord reading tried
    // The readings also tried in parts where the whole sample reads as no font: those some
    // window in it lines up at.
    uint64_t parts = ~uint64_t{0};
    // Read in parts up to twice as many glyphs: the last resort's runs of windows.
    bool lastResort = false;
};
constexpr uint64_t kSubReading = 1;
constexpr uint64_t OrdReading(int32_t rows) {
    return uint64_t{1} << rows;
}

// Windows where fewer of the bytes around them are zero, in percent, hold no glyphs.
constexpr int64_t kZeroPercent = 6;
// Ideographs, square in cells of whole bytes (16, 24, 32 rows), may fill them, first and last
// rows too: under 3 % of Song-ti's bytes are zero. At other heights so few zero bytes are the
// tables of large programs (LLVM's), read as glyphs of 8 pixels.
constexpr int32_t kDenseGlyphRows = 16;
constexpr int64_t kDenseZeroPercent = 2;
constexpr int64_t ZeroPercent(int32_t rows) {
    return rows >= kDenseGlyphRows && rows % 8 == 0 ? kDenseZeroPercent : kZeroPercent;
}
// Zero bytes per block of 64, to pass over stretches no glyph table looks like: text, compressed
// data and noise hold almost no zero bytes, padding nothing else; a table's blank rows and
// spacing columns make a good share of its bytes zero, never all of them.
class ZeroShare {
public:
    explicit ZeroShare(std::span<const uint8_t> bytes) : counts_(bytes.size() / kBlock + 2, 0) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            counts_[i / kBlock + 1] += bytes[i] == 0 ? 1 : 0;
        }
        for (std::size_t b = 1; b < counts_.size(); ++b) {
            counts_[b] += counts_[b - 1];
        }
    }
    // Whether the blocks around [begin, end) could hold glyphs.
    [[nodiscard]] bool Plausible(int64_t begin, int64_t end, int64_t percent = kZeroPercent) const {
        const auto first = static_cast<std::size_t>(begin) / kBlock;
        const auto last = std::min(counts_.size() - 1, static_cast<std::size_t>(end) / kBlock + 1);
        const int64_t zeros = counts_[last] - counts_[first];
        const auto size = static_cast<int64_t>((last - first) * kBlock);
        return zeros * 100 >= size * percent && zeros * 100 <= size * 98;
    }

private:
    static constexpr std::size_t kBlock = 64;
    std::vector<int64_t> counts_;
};

// Sub's profile by rows: a row's strokes are those of both its bytes, the row opening at
// byte `parity`.
Profile SubRowProfile(const Profile& byBytes, int32_t parity) {
    Profile rows;
    rows.period = GlyphLayout::kSubRows;
    for (int32_t r = 0; r < rows.period; ++r) {
        rows.strokes[static_cast<std::size_t>(r)] =
            byBytes.At(2 * r + parity) + byBytes.At(2 * r + parity + 1);
    }
    return rows;
}

// Glyphs of at most 9 pixels in Sub's cells leave (nearly) every right byte blank: by bytes
// their strokes stop at every other phase, as if at a much shorter period, so they are read by
// rows of two bytes, the row opening at the byte whose strokes go on.
bool NarrowSubBoundary(const Profile& byBytes) {
    std::array<int32_t, 2> strokes{};
    for (int32_t p = 0; p < byBytes.period; ++p) {
        strokes[static_cast<std::size_t>(p % 2)] += byBytes.At(p);
    }
    const int32_t parity = strokes[0] >= strokes[1] ? 0 : 1;
    const int32_t left = strokes[static_cast<std::size_t>(parity)];
    const int32_t right = strokes[static_cast<std::size_t>(1 - parity)];
    return right * 16 <= left &&
           FindBoundary(SubRowProfile(byBytes, parity), GlyphLayout::kMinOrdRows).found;
}

// Where the first window of `window` bytes starts at or after `from` bytes into the chunk,
// counted from there: windows start every half window from the chunk's start, or (`shifted`)
// from a quarter window on.
int64_t FirstWindow(int64_t from, int64_t window, bool shifted) {
    const int64_t half = window / 2;
    const int64_t grid = shifted ? window / 4 : 0;
    return grid + std::max<int64_t>(0, (from - grid + half - 1) / half) * half - from;
}

// A half window read on its own must read as columns clearly (its bytes' ends run on at most a
// quarter as often as pixels inside them): half a window of filler's bytes reads so by chance
// far more often than a whole one, and each half read costs a reading.
constexpr int64_t kEdgeQuarters = 1;

// The Ord windows of the heights in `readings` over `bytes` (whose zero bytes `zeros` counts),
// which begin `from` bytes into the chunk: every half window from the chunk's start, or
// (`shifted`) from a quarter window on, in between. Where asked, `edges` gets the halves (with
// the half beyond them) of windows whose whole reads as no columns but one half clearly does.
void AddOrdWindows(std::span<const uint8_t> bytes, int64_t from, const ZeroShare& zeros,
                   bool shifted, uint64_t readings, std::vector<Region>& windows,
                   std::vector<Region>* edges = nullptr) {
    const auto total = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> down = Continuity(bytes, 1);
    for (int32_t rows = GlyphLayout::kMinOrdRows; rows <= GlyphLayout::kMaxOrdRows; ++rows) {
        if ((readings & OrdReading(rows)) == 0) {
            continue;
        }
        const int64_t window = static_cast<int64_t>(kPeriods) * rows;
        for (int64_t start = FirstWindow(from, window, shifted); start + window <= total;
             start += window / 2) {
            if (!zeros.Plausible(start, start + window, ZeroPercent(rows))) {
                continue;
            }
            const Profile profile = MakeProfile(down, static_cast<std::size_t>(start), rows);
            if (!FindBoundary(profile, GlyphLayout::kMinOrdRows).found) {
                continue;
            }
            if (ReadsAsColumns(bytes, start, window)) {
                windows.push_back({from + start, from + start + window, OrdReading(rows)});
                continue;
            }
            // Half a window of glyphs beside filler that runs on across its bytes (erased
            // flash, a compressed stream): the whole window reads as no columns, its half may.
            for (int64_t half = 0; edges != nullptr && half < 2; ++half) {
                const int64_t begin = start + half * (window / 2);
                if (ReadsAsColumns(bytes, begin, window / 2, kEdgeQuarters)) {
                    // The table may go on beyond the window, on the side away from the filler.
                    const int64_t first = std::max<int64_t>(0, begin - (1 - half) * window / 2);
                    const int64_t last = std::min(total, begin + window / 2 + half * window / 2);
                    edges->push_back({from + first, from + last, OrdReading(rows)});
                    break;
                }
            }
        }
    }
}

// The Sub windows over `bytes`, placed as AddOrdWindows places those of one height.
void AddSubWindows(std::span<const uint8_t> bytes, int64_t from, const ZeroShare& zeros,
                   bool shifted, std::vector<Region>& windows) {
    const auto total = static_cast<int64_t>(bytes.size());
    const std::vector<uint8_t> downSub = Continuity(bytes, 2);
    const int64_t window = static_cast<int64_t>(kPeriods) * kSubPeriod;
    for (int64_t start = FirstWindow(from, window, shifted); start + window <= total;
         start += window / 2) {
        if (!zeros.Plausible(start, start + window)) {
            continue;
        }
        const Profile profile = MakeProfile(downSub, static_cast<std::size_t>(start), kSubPeriod);
        if (FindBoundary(profile, 2 * GlyphLayout::kMinOrdRows).found ||
            NarrowSubBoundary(profile)) {
            windows.push_back({from + start, from + start + window, kSubReading});
        }
    }
}

// Every window, by where it begins, with the one reading it lines up at.
std::vector<Region> FindWindows(std::span<const uint8_t> bytes, std::vector<Region>& edges) {
    const ZeroShare zeros(bytes);
    std::vector<Region> windows;
    AddOrdWindows(bytes, 0, zeros, false, ~uint64_t{0}, windows, &edges);
    AddSubWindows(bytes, 0, zeros, false, windows);
    std::sort(windows.begin(), windows.end(),
              [](const Region& a, const Region& b) { return a.begin < b.begin; });
    return windows;
}

constexpr double kSureScore = 0.7;

// The windows of each Ord reading (and of Sub, where asked) joined where they overlap, by where
// they begin: a table's own stretch at its height, without the bytes beside it that line up at
// other heights.
std::vector<Region> RunsOfOneReading(const std::vector<Region>& windows, bool sub = false) {
    std::vector<Region> runs;
    std::array<std::optional<Region>, GlyphLayout::kMaxOrdRows + 1> open{};
    // Every run, a single window too: a table of 16 glyphs lines up in one or two. As many
    // line up by chance in code, but a table read from a run counts only where it is sure.
    const auto close = [&runs](std::optional<Region>& run) {
        if (run) {
            runs.push_back(*run);
        }
        run.reset();
    };
    for (const Region& w : windows) {
        if (w.readings == kSubReading && !sub) {
            continue;
        }
        const auto rows = static_cast<std::size_t>(std::countr_zero(w.readings));
        std::optional<Region>& run = open[rows];
        if (run && w.begin <= run->end) {
            run->end = std::max(run->end, w.end);
            continue;
        }
        close(run);
        run = Region{w.begin, w.end, w.readings, 2};
    }
    for (std::optional<Region>& run : open) {
        close(run);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Region& a, const Region& b) { return a.begin < b.begin; });
    return runs;
}

// The windows joined where they overlap.
std::vector<Region> JoinWindows(const std::vector<Region>& windows) {
    std::vector<Region> regions;
    for (const Region& w : windows) {
        if (!regions.empty() && w.begin <= regions.back().end) {
            regions.back().end = std::max(regions.back().end, w.end);
        } else {
            regions.push_back({w.begin, w.end});
        }
    }
    return regions;
}

// The phase, within `period`, where strokes that run `gap` bytes apart stop most often over
// [begin, end), if they stop there clearly; the middle of a stretch of equal phases, as blank
// rows above and below the glyphs leave it open.
struct Stretch {
    int32_t first = 0;  // phase of its first position
    int32_t length = 1; // positions in it
    // Per phase, pixels shared with the row above, and their sum.
    std::array<int64_t, 64> shared{};
    int64_t total = 0;
    // Whether strokes stop as clearly a half, a third, ... of the period further on: the cells
    // would hold glyphs of that shorter height stacked.
    [[nodiscard]] bool Stacked(int32_t period, int32_t minimumPeriod) const {
        const int64_t least = shared[static_cast<std::size_t>(first)];
        const int64_t slack = total / period / 10;
        for (int32_t parts = 2; period / parts >= minimumPeriod; ++parts) {
            if (period % parts != 0) {
                continue;
            }
            const int32_t shorter = period / parts;
            bool all = true;
            for (int32_t k = 1; k < parts && all; ++k) {
                int64_t weakest = std::numeric_limits<int64_t>::max();
                for (int32_t d = 0; d < length; ++d) {
                    const auto at = static_cast<std::size_t>((first + d + k * shorter) % period);
                    weakest = std::min(weakest, shared[at]);
                }
                all = weakest <= 2 * least + slack;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }
    // The phases, as steps from `first`, where strokes stop at most twice as often as at the
    // weakest (and a tenth of the average): the boundary may be any of them, as a gap inside the
    // glyphs (between accents and capitals, say) can stop strokes as often as the gap between
    // glyphs does, or more clearly where descenders meet accents.
    [[nodiscard]] uint64_t Quiet(int32_t period) const {
        const int64_t least = shared[static_cast<std::size_t>(first)];
        const int64_t slack = total / period / 10;
        uint64_t quiet = 0;
        for (int32_t k = 0; k < period; ++k) {
            if (shared[static_cast<std::size_t>((first + k) % period)] <= 2 * least + slack) {
                quiet |= uint64_t{1} << k;
            }
        }
        return quiet;
    }
};

// The steps 0 .. length - 1, for a stretch known only by its length.
uint64_t FirstSteps(int32_t length) {
    return length >= 64 ? ~uint64_t{0} : (uint64_t{1} << length) - 1;
}

ZEMLO_COUNTS_BITS std::optional<Stretch> BreakStretch(std::span<const uint8_t> bytes, int64_t begin,
                                                      int64_t end, int32_t period,
                                                      std::size_t gap) {
    std::array<int64_t, 64> shared{};
    int64_t total = 0;
    const int64_t from = std::max<int64_t>(begin, static_cast<int64_t>(gap));
    auto phase = static_cast<std::size_t>((from - begin) % period);
    for (int64_t i = from; i < end; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Two solid bytes in a row (0xFF padding, a full block) carry on at every phase alike
        // and would only hide where strokes stop.
        const unsigned pair = bytes[at] & bytes[at - gap];
        const int c = pair == 0xFF ? 0 : std::popcount(pair);
        shared[phase] += c;
        total += c;
        if (++phase == static_cast<std::size_t>(period)) {
            phase = 0;
        }
    }
    const auto least = static_cast<int32_t>(
        std::min_element(shared.begin(), shared.begin() + period) - shared.begin());
    const int64_t minimum = shared[static_cast<std::size_t>(least)];
    // Clearly: the weakest phase has under a quarter of the average's strokes. Not much less:
    // the bytes bordering a table, read with it, add strokes at every phase alike.
    if (total == 0 || minimum * period * 4 > total) {
        return std::nullopt;
    }
    auto at = [&](int32_t p) {
        return shared[static_cast<std::size_t>(((p % period) + period) % period)];
    };
    const int64_t near = minimum;
    int32_t first = least;
    int32_t length = 1;
    while (length < period && at(first - 1) <= near) {
        --first;
        ++length;
    }
    while (length < period && at(first + length) <= near) {
        ++length;
    }
    return Stretch{((first % period) + period) % period, length, shared, total};
}

// Sub's stretch by rows of two bytes, a row opening at `parity` (0 or 1) of the byte stretch's
// phases: a row's strokes stop where those of both its bytes do. By bytes alone, the right byte
// of a glyph narrower than 16 pixels holds so little ink that its phases look like boundaries
// all down the cell.
Stretch SubRows(const Stretch& byBytes, int32_t parity) {
    Stretch rows;
    for (int32_t r = 0; r < GlyphLayout::kSubRows; ++r) {
        const std::size_t at = 2 * static_cast<std::size_t>(r) + static_cast<std::size_t>(parity);
        rows.shared[static_cast<std::size_t>(r)] =
            byBytes.shared[at % kSubPeriod] + byBytes.shared[(at + 1) % kSubPeriod];
        rows.total += rows.shared[static_cast<std::size_t>(r)];
    }
    const auto period = GlyphLayout::kSubRows;
    rows.first = static_cast<int32_t>(
        std::min_element(rows.shared.begin(), rows.shared.begin() + period) - rows.shared.begin());
    return rows;
}

// The row most glyphs' ink ends on.
int32_t CommonBaseline(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                       const GlyphLayout& layout) {
    std::array<int64_t, 64> endsOn{};
    const int64_t size = layout.ByteCount();
    for (int64_t g = 0; g < count; ++g) {
        const std::optional<std::span<const uint8_t>> cell = GlyphAt(bytes, start, g, size);
        if (!cell) {
            continue;
        }
        const std::span<const uint8_t> glyph = *cell;
        for (int32_t y = layout.Rows() - 1; y >= 0; --y) {
            if (RowMask(glyph, layout, y) != 0) {
                ++endsOn[static_cast<std::size_t>(y)];
                break;
            }
        }
    }
    return static_cast<int32_t>(std::max_element(endsOn.begin(), endsOn.begin() + layout.Rows()) -
                                endsOn.begin());
}

// Terminus' taller faces keep about 2/9 of the cell below the baseline.
int32_t TenthsBelowBaselineTall(int32_t rows) {
    return 20 * rows / 9;
}

// Glyphs wider than 16 pixels are seldom bitmap designs but drawn from outlines to fit the
// cell: at the largest size whose line (ascender and descender, as FreeType rounds them up to
// whole pixels) fits, the spare rows shared out or left below. Drawn so from a face of
// DejaVu's proportions (Debian's default face: 1901 and 483 of 2048 units), below its baseline
// lie its descender and half the spare rows.
int32_t TenthsBelowBaselineDrawn(int32_t rows) {
    constexpr int64_t kUnits = 2048;
    constexpr int64_t kAscender = 1901;
    constexpr int64_t kDescender = 483;
    for (int64_t pixels = 2 * int64_t{rows}; pixels > 0; --pixels) {
        const int64_t ascender = (pixels * kAscender + kUnits - 1) / kUnits;
        const int64_t descender = (pixels * kDescender + kUnits - 1) / kUnits;
        const int64_t spare = rows - ascender - descender;
        if (spare >= 0) {
            return static_cast<int32_t>(10 * (descender + (spare + 1) / 2));
        }
    }
    return 0;
}

// The rows below the baseline in cells of `rows` rows, in tenths of a row, as most of
// Debian's console and X11 bitmap fonts of that height keep them: one up to 8 rows, two up to
// 14 (the X11 clR6x12 faces keep three), three at 15, four at 16 to 20 (Terminus; the
// VGA-style 16-row faces keep two), about 2/9 of taller cells (Terminus 22 to 28), but six at
// 32 (Terminus 32; VGA 32 keeps eight).
int32_t TenthsBelowBaseline(int32_t rows) {
    if (rows <= 8) {
        return 10;
    }
    if (rows <= 14) {
        return 20;
    }
    if (rows == 15) {
        return 30;
    }
    if (rows <= 20) {
        return 40;
    }
    if (rows == 32) {
        return 64;
    }
    return TenthsBelowBaselineTall(rows);
}

// How Sub glyphs ink their two bytes: the right byte holds the ninth pixel column on.
struct SubHalves {
    int64_t leftBits = 0;
    int64_t rightBits = 0;

    // (Nearly) every right byte blank: narrower than 9 pixels.
    [[nodiscard]] bool Narrow() const { return rightBits * 16 <= leftBits; }
};

SubHalves MeasureSubHalves(std::span<const uint8_t> bytes, int64_t start, int64_t count) {
    constexpr int64_t rows = GlyphLayout::kSubRows;
    SubHalves halves;
    for (int64_t g = 0; g < count; ++g) {
        const int64_t at = start + g * 2 * rows;
        if (at < 0 || at + 2 * rows > static_cast<int64_t>(bytes.size())) {
            continue;
        }
        int64_t left = 0;
        int64_t right = 0;
        for (int64_t r = 0; r < rows; ++r) {
            left += std::popcount(bytes[static_cast<std::size_t>(at + 2 * r)]);
            right += std::popcount(bytes[static_cast<std::size_t>(at + 2 * r + 1)]);
        }
        halves.leftBits += left;
        halves.rightBits += right;
    }
    return halves;
}

// The rows of the font Sub's glyphs come from: glyphs narrow enough to leave (nearly) every
// right byte blank may come from a smaller font, written at the top of the cell as our own
// import writes it. Its height is guessed from the rows its ink spans, as a row more up to 15 of
// them; where the glyphs ink every row, they are the cell's own.
int32_t SubFontRows(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                    const SubHalves& halves) {
    constexpr int32_t rows = GlyphLayout::kSubRows;
    if (!halves.Narrow()) {
        return rows;
    }
    constexpr int64_t cell = int64_t{2} * rows;
    std::array<int64_t, rows> inkedRows{};
    for (int64_t g = 0; g < count; ++g) {
        const int64_t at = start + g * cell;
        if (at < 0 || at + cell > static_cast<int64_t>(bytes.size())) {
            continue;
        }
        // Where (nearly) every right byte is blank, a glyph that inks its right byte is the odd
        // wide one or filler that growth took in at an end (a few sparse bytes of code fit as
        // a space does): the rows it inks tell nothing of the font's height.
        bool right = false;
        for (int64_t r = 0; r < rows; ++r) {
            right = right || bytes[static_cast<std::size_t>(at + 2 * r + 1)] != 0;
        }
        if (right) {
            continue;
        }
        for (int64_t r = 0; r < rows; ++r) {
            inkedRows[static_cast<std::size_t>(r)] +=
                bytes[static_cast<std::size_t>(at + 2 * r)] != 0 ? 1 : 0;
        }
    }
    // The longest run of rows (round the cell) that no glyph inks.
    int32_t blank = 0;
    for (int32_t from = 0; from < rows; ++from) {
        int32_t run = 0;
        while (run < rows && inkedRows[static_cast<std::size_t>((from + run) % rows)] == 0) {
            ++run;
        }
        blank = std::max(blank, run);
    }
    const int32_t spans = rows - blank;
    return spans <= 15 ? spans + 1 : rows;
}

using SeamCounts = std::array<int64_t, 64>;

// Per row k, the glyphs inked both in row k and in the row above it (for k = 0, the last row
// of the glyph before).
SeamCounts CountSeams(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                      const GlyphLayout& layout) {
    const int32_t rows = layout.Rows();
    const int64_t size = layout.ByteCount();
    SeamCounts both{};
    uint32_t lastRow = 0; // the previous glyph's last row
    for (int64_t g = 0; g < count; ++g) {
        const int64_t at = start + g * size;
        if (at < 0 || at + size > static_cast<int64_t>(bytes.size())) {
            lastRow = 0;
            continue;
        }
        const std::span<const uint8_t> glyph =
            bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
        uint32_t above = lastRow;
        for (int32_t k = 0; k < rows && k < 64; ++k) {
            const uint32_t row = RowMask(glyph, layout, k);
            both[static_cast<std::size_t>(k)] += above != 0 && row != 0 ? 1 : 0;
            above = row;
        }
        lastRow = above;
    }
    return both;
}

int64_t FewestSeams(const SeamCounts& both, int32_t rows, uint64_t steps) {
    int64_t least = std::numeric_limits<int64_t>::max();
    for (int32_t k = 0; k < rows && k < 64; ++k) {
        if ((steps >> k & 1) != 0) {
            least = std::min(least, both[static_cast<std::size_t>(k)]);
        }
    }
    return least;
}

// Box-drawing and block glyphs run their lines out to the cell's right edge, which letters
// leave blank for spacing.
bool InksRightEdge(std::span<const uint8_t> glyph, const GlyphLayout& layout) {
    for (int32_t y = 0; y < layout.Rows(); ++y) {
        if ((RowMask(glyph, layout, y) & 1U) != 0) {
            return true;
        }
    }
    return false;
}

// Descenders in fewer than this share of the glyphs (a comma, a bracket among digits and
// capitals) tell a design no better than none.
constexpr int64_t kDescenderShare = 16;

// The descent of the glyphs read from `start`: below the row most glyphs' ink ends on, and
// below the lowest row that a fifth of the descenders reach, the strokes running on unbroken
// from the row under the baseline (glyphs inking the cell's first row, as cut glyphs do, or its
// right edge, left out).

CellDescent MeasureDescent(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                           const GlyphLayout& layout) {
    const int32_t rows = std::min(layout.Rows(), 64);
    const int32_t baseline = CommonBaseline(bytes, start, count, layout);
    CellDescent descent{rows - 1 - baseline, std::nullopt};
    if (baseline + 1 >= rows) {
        return descent;
    }
    std::array<int64_t, 64> endsOn{};
    int64_t descenders = 0;
    const int64_t size = layout.ByteCount();
    for (int64_t g = 0; g < count; ++g) {
        const std::optional<std::span<const uint8_t>> cell = GlyphAt(bytes, start, g, size);
        if (!cell) {
            continue;
        }
        const std::span<const uint8_t> glyph = *cell;
        if (RowMask(glyph, layout, 0) != 0 || RowMask(glyph, layout, baseline + 1) == 0 ||
            InksRightEdge(glyph, layout)) {
            continue;
        }
        int32_t end = baseline + 1;
        while (end + 1 < rows && RowMask(glyph, layout, end + 1) != 0) {
            ++end;
        }
        ++endsOn[static_cast<std::size_t>(end)];
        ++descenders;
    }
    if (descenders < 2 || descenders * kDescenderShare < count) {
        return descent;
    }
    const int64_t enough = std::max<int64_t>(2, descenders / 5);
    for (int32_t end = rows - 1; end > baseline; --end) {
        if (endsOn[static_cast<std::size_t>(end)] >= enough) {
            descent.belowDescenders = rows - 1 - end;
            break;
        }
    }
    return descent;
}

// The glyphs read from `start` with ink below `baseline` apart from their strokes above it: a
// blank row, then ink again. Few designs leave marks so (Vietnamese' dots below); read a few
// rows late, a cell ends on the next glyph's accents and capitals' tops. Cells inking their
// right edge, box drawing or the filler a table grew into, are left out.
int64_t CountFloatingBelow(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                           const GlyphLayout& layout, int32_t baseline) {
    const int32_t rows = std::min(layout.Rows(), 64);
    const int64_t size = layout.ByteCount();
    int64_t floating = 0;
    for (int64_t g = 0; g < count; ++g) {
        const std::optional<std::span<const uint8_t>> cell = GlyphAt(bytes, start, g, size);
        if (!cell || InksRightEdge(*cell, layout)) {
            continue;
        }
        bool body = false;
        for (int32_t y = 0; y <= baseline && !body; ++y) {
            body = RowMask(*cell, layout, y) != 0;
        }
        bool gap = false;
        for (int32_t y = baseline + 1; body && y < rows; ++y) {
            const bool inked = RowMask(*cell, layout, y) != 0;
            if (inked && gap) {
                ++floating;
                break;
            }
            gap = gap || !inked;
        }
    }
    return floating;
}

// How much more glyphs with marks floating below the baseline count against a boundary than
// the fewest any boundary reads, as seams do, beyond the share a design may have: cedillas,
// ogoneks and Vietnamese' dots below float so in up to a fifth of a table's glyphs, in most
// tables in fewer than one in twenty.
constexpr int64_t kFloatTenths = 20;
constexpr int64_t kFloatSlack = 4;
constexpr int64_t kFloatShare = 5;

// How much a boundary with more glyphs inked across it than the clearest one counts against
// it, in tenths of a row of descent per such glyph beside the clearest one's (and a few). It
// weighs against a boundary and rules none out: between two glyphs both rows are inked where a
// descender meets an accent, in a tenth of the glyphs and more where accents stand over most
// letters (Vietnamese), and the gap between accents and letters inside them is often clearer.
constexpr int64_t kSeamTenths = 20;
constexpr int64_t kSeamSlack = 4;

// The VGA faces of 32 rows are those of 16 with every row drawn twice: read from a row that
// opens a pair, each inked glyph's rows come in equal pairs. Such cells are read by the designs
// of 16 rows, each row of them two: Terminus' 32 rows, not doubled, keep its baseline two rows
// lower than VGA's, and glyphs without descenders fit either. (VGA's 28 rows are its 14 drawn
// twice, but the designs of 14 rows tell VGA's glyphs no better than those of 28 do.)
constexpr int32_t kDoubledRows = 32;
// Glyphs that must keep their pairs equal; a stray accent may not.
constexpr int64_t kDoubledShare = 9; // in tenths

bool RowsDoubled(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                 const GlyphLayout& layout) {
    if (layout.IsSub() || layout.Rows() != kDoubledRows) {
        return false;
    }
    int64_t inked = 0;
    int64_t paired = 0;
    for (int64_t g = 0; g < count; ++g) {
        const std::optional<std::span<const uint8_t>> cell =
            GlyphAt(bytes, start, g, layout.ByteCount());
        if (!cell || Empty(*cell)) {
            continue;
        }
        bool equal = true;
        for (int32_t y = 0; y + 1 < layout.Rows() && equal; y += 2) {
            equal = RowMask(*cell, layout, y) == RowMask(*cell, layout, y + 1);
        }
        ++inked;
        paired += equal ? 1 : 0;
    }
    return inked > 0 && paired * 10 >= inked * kDoubledShare;
}

// The design mismatch of a doubled reading, by the designs of half its rows; a descent of an
// odd number of rows is no doubled design's.
std::optional<int32_t> DoubledMismatch(int32_t rows, const CellDescent& descent) {
    const bool odd = descent.belowBaseline % 2 != 0 ||
                     (descent.belowDescenders && *descent.belowDescenders % 2 != 0);
    const CellDescent halved{descent.belowBaseline / 2,
                             descent.belowDescenders
                                 ? std::optional<int32_t>(*descent.belowDescenders / 2)
                                 : std::nullopt};
    const std::optional<int32_t> mismatch = DesignMismatch(rows / 2, halved);
    return mismatch ? std::optional<int32_t>(2 * *mismatch + (odd ? 10 : 0)) : std::nullopt;
}

// The height whose fonts split between two designs, two rows apart.
constexpr int32_t kSplitDesignRows = 16;

// The boundaries, as bits of steps from `from` within a period of `rows` bytes, that start the
// table now starting at `start` (moved by the fewest rows) on an alignment after padding: a run
// of 0x00 or 0xFF bytes shorter than a cell of `cell` bytes. A longer one may be the table's own
// blank glyph, a space, which an odd start leaves before an aligned one as often. Chunks start
// at multiples of the alignment.
uint64_t AlignedSteps(std::span<const uint8_t> bytes, int64_t start, int64_t from, int32_t rows,
                      int64_t cell) {
    uint64_t aligned = 0;
    for (int32_t k = 0; k < rows && k < 64; ++k) {
        int64_t shift = ((from + k - start) % rows + rows) % rows;
        if (shift > rows / 2) {
            shift -= rows;
        }
        const int64_t at = start + shift;
        if (at < 1 || at >= static_cast<int64_t>(bytes.size()) || at % kTableAlignment != 0) {
            continue;
        }
        const uint8_t pad = bytes[static_cast<std::size_t>(at - 1)];
        int64_t run = 0;
        while (run < cell && at - 1 - run >= 0 &&
               bytes[static_cast<std::size_t>(at - 1 - run)] == pad) {
            ++run;
        }
        if ((pad == 0x00 || pad == 0xFF) && run < cell) {
            aligned |= uint64_t{1} << k;
        }
    }
    return aligned;
}

// A start on an alignment weighs as half a row of design: it decides between boundaries the
// glyphs read nearly alike, as blank rows at their top and bottom leave them, and moves none
// that a design tells apart.
constexpr int64_t kAlignedTenths = 5;

// Which of the candidate boundaries (steps from `start`, as bits; blank rows above and below
// every glyph leave it open) the glyphs start at: the one that reads the glyphs in the descent
// of a design fonts of the cell's height are drawn in (or leaves as many rows below the baseline
// as they keep), with the fewest strokes across it. `keep`, the step the glyphs are read from
// now, stands against another that reads glyphs without descenders no better and no nearer the
// usual descent.
int32_t ShareBlankRows(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                       const GlyphLayout& layout, uint64_t steps,
                       std::optional<int32_t> keep = std::nullopt, uint64_t aligned = 0) {
    if (std::popcount(steps) <= 1) {
        return steps == 0 ? 0 : std::countr_zero(steps);
    }
    const int32_t rows = layout.Rows();
    // Narrow glyphs in Sub's cells from a smaller font: the rows its own cell keeps below the
    // baseline and the cell's spare rows after. Narrow glyphs as tall as the cell are read by
    // the designs of 18 rows, as wide ones are: those 8 pixels wide (Fixed 18) and Terminus'
    // 10 x 18 alike, whose letters seldom ink the ninth column (none of a run of 82 may).
    const SubHalves halves = layout.IsSub() ? MeasureSubHalves(bytes, start, count) : SubHalves{};
    const int32_t fontRows = layout.IsSub() ? SubFontRows(bytes, start, count, halves) : rows;
    const bool narrowSub = layout.IsSub() && halves.Narrow() && fontRows < rows;
    const int32_t target = narrowSub ? TenthsBelowBaseline(fontRows) + 10 * (rows - fontRows)
                           : layout.ByteColumns() <= 2 ? TenthsBelowBaseline(rows)
                                                       : TenthsBelowBaselineDrawn(rows);
    const bool designed = !narrowSub && (layout.IsSub() || layout.ByteColumns() <= 2);
    const SeamCounts both = CountSeams(bytes, start, count, layout);
    const int64_t least = FewestSeams(both, rows, steps);
    const int64_t row = layout.IsSub() ? 2 : 1; // bytes a row
    // The error of each boundary by design and seams, then by marks floating below the
    // baseline that the best of those reads: measured from each reading's own baseline, a
    // reading a few rows late would end its glyphs on the next one's accents and see none.
    struct Boundary {
        int64_t error = 0;
        int32_t kept = 1;
        int32_t byBaseline = 0;
    };
    std::array<Boundary, 64> boundaries{};
    // Between readings as good, the one nearer the descent most fonts of the height keep, then
    // the one read now; at 16 rows, where Fixed keeps two rows fewer than Terminus and VGA and
    // neither is the usual, the one read now first.
    const bool splitDesigns = rows == kSplitDesignRows;
    using Rank = std::tuple<int64_t, int32_t, int32_t>;
    const auto ranked = [splitDesigns](const Boundary& b, int64_t error) {
        return splitDesigns ? Rank{error, b.kept, b.byBaseline} : Rank{error, b.byBaseline, b.kept};
    };
    int32_t best = 0;
    int32_t bestBaseline = 0;
    Rank bestError{std::numeric_limits<int64_t>::max(), 0, 0};
    for (int32_t k = 0; k < rows && k < 64; ++k) {
        if ((steps >> k & 1) == 0) {
            continue;
        }
        // The descent as the glyphs read from this boundary show it: read from another, the
        // accents of the glyph after would end a glyph's ink below its baseline.
        const CellDescent descent = MeasureDescent(bytes, start + k * row, count, layout);
        // A tie between a row more and a row fewer goes to the fewer.
        const int32_t below = 10 * descent.belowBaseline;
        const int32_t byBaseline = 2 * std::abs(below - target) + (below > target ? 1 : 0);
        const bool doubled = designed && RowsDoubled(bytes, start + k * row, count, layout);
        const std::optional<int32_t> mismatch = !designed ? std::nullopt
                                                : doubled ? DoubledMismatch(rows, descent)
                                                          : DesignMismatch(rows, descent);
        const int64_t prior = mismatch ? *mismatch : std::abs(below - target);
        const int64_t seams =
            kSeamTenths * (both[static_cast<std::size_t>(k)] - least) / (least + kSeamSlack);
        // Without descenders (capitals, digits) the designs of a height tell the glyphs' rows
        // apart no better than the boundary they were read from.
        const bool kept = k == keep && !descent.belowDescenders;
        Boundary& boundary = boundaries[static_cast<std::size_t>(k)];
        const bool onAlignment = (aligned >> k & 1) != 0;
        boundary =
            Boundary{prior + seams - (onAlignment ? kAlignedTenths : 0), kept ? 0 : 1, byBaseline};
        const Rank error = ranked(boundary, boundary.error);
        if (error < bestError) {
            bestError = error;
            best = k;
            bestBaseline = rows - 1 - descent.belowBaseline;
        }
    }
    // Where the best reads as few such glyphs as a design may have, no mark moves it: the
    // others' errors can only grow.
    const int64_t allowed = count / kFloatShare;
    if (CountFloatingBelow(bytes, start + best * row, count, layout, bestBaseline) <= allowed) {
        return best;
    }
    std::array<int64_t, 64> floating{};
    int64_t leastFloating = std::numeric_limits<int64_t>::max();
    for (int32_t k = 0; k < rows && k < 64; ++k) {
        if ((steps >> k & 1) != 0) {
            const int32_t baseline = bestBaseline - (k - best);
            floating[static_cast<std::size_t>(k)] =
                baseline >= 0 && baseline < rows
                    ? CountFloatingBelow(bytes, start + k * row, count, layout, baseline)
                    : 0;
            leastFloating = std::min(leastFloating, floating[static_cast<std::size_t>(k)]);
        }
    }
    bestError = {std::numeric_limits<int64_t>::max(), 0, 0};
    for (int32_t k = 0; k < rows && k < 64; ++k) {
        if ((steps >> k & 1) == 0) {
            continue;
        }
        const Boundary& boundary = boundaries[static_cast<std::size_t>(k)];
        const int64_t marks =
            kFloatTenths *
            std::max<int64_t>(0, floating[static_cast<std::size_t>(k)] - leastFloating - allowed) /
            (leastFloating + kFloatSlack);
        const Rank error = ranked(boundary, boundary.error + marks);
        if (error < bestError) {
            bestError = error;
            best = k;
        }
    }
    return best;
}

// Scores this close read the table alike.
constexpr double kSameScore = 0.02;

// The shift, in bytes and by whole rows, that puts a grown Ord table's boundary where its own
// glyphs show it; 0 where they show none better.
int64_t WholeTableShift(std::span<const uint8_t> bytes, int64_t first, int64_t count,
                        const GlyphLayout& layout) {
    const int32_t rows = layout.Rows();
    const int64_t size = layout.ByteCount();
    const int64_t inner = count >= 24 ? 2 : 0;
    const int64_t begin = first + inner * size;
    const int64_t end = first + (count - inner) * size;
    const std::optional<Stretch> stretch = BreakStretch(bytes, begin, end, rows, 1);
    if (!stretch) {
        return 0;
    }
    // The glyphs' boundary now, as a step from the stretch's first phase.
    const int32_t current = (rows - stretch->first % rows) % rows;
    const int32_t k = ShareBlankRows(
        bytes, begin + stretch->first, count - 2 * inner - 1, layout, FirstSteps(rows), current,
        AlignedSteps(bytes, first, begin + stretch->first, rows, size));
    int64_t shift = (stretch->first + k) % rows;
    if (shift > rows / 2) {
        shift -= rows;
    }
    const bool inside =
        first + shift >= 0 && first + shift + count * size <= static_cast<int64_t>(bytes.size());
    if (!inside || shift == 0) {
        return 0;
    }
    // Only a move that reads the glyphs as well: where the rows it moves across are not blank
    // after all, it cuts glyphs and their cells read as parts of two.
    const double now = TableScore(MeasureTable(bytes, layout, first, count), layout);
    const double moved = TableScore(MeasureTable(bytes, layout, first + shift, count), layout);
    return moved >= std::min(now - kSameScore, kSureScore) ? shift : 0;
}

// How surely a table cut out of its growth must read: cut short, a table read in cells of the
// wrong height (half its glyphs' height, say) may keep just the stretch that reads best.
constexpr double kCutScore = 0.8;
// How much better than the whole growth a table cut out of it must read to stand for it.
constexpr double kCutGain = 0.25;
// Growth back this many glyphs and more reads again from nearer, down to this many.
constexpr int64_t kFarBack = 32;
constexpr int64_t kNearBack = 8;
// Records slide where a row is this much more like the row above or below in the cell before
// than like the same row.
constexpr double kSlidingRecords = 1.3;
constexpr double kSlidingShare = 0.15;

enum class Trim {
    Ends, // the end cells that ink a quarter of the places the core glyphs leave blank
    Runs, // as far as cells that do, or have a quarter of their ink there, outnumber the others
};

// The glyphs around a table's start that show which pixel places its glyphs leave blank.
constexpr int64_t kCoreGlyphs = 8;
// Fewer places blank in every glyph there tell nothing.
constexpr int32_t kFewestBlankPlaces = 12;

// Growth from a small table's glyphs may run on into the filler beside it, whose cells fit a
// model learnt from a few glyphs as well as the glyphs do. But the filler inks the places every
// glyph around the start leaves blank (the spacing column, the rows above and below the
// letters) nearly as often as any other: cells at the ends that ink a quarter of them are cut.
// Sparse filler (records of a few small numbers) inks few places at all, but a good share of
// its ink lies there: where the first cut leaves a table that reads as none, the cut is made
// where such cells outnumber the others beyond it the most.
void TrimFillerEnds(std::span<const uint8_t> bytes, int64_t start, const GlyphLayout& layout,
                    int64_t& backward, int64_t& forward, Trim trim) {
    const int64_t size = layout.ByteCount();
    std::vector<uint8_t> inked(static_cast<std::size_t>(size), 0); // per byte, bits set in any
    for (int64_t g = std::max(backward, -kCoreGlyphs); g <= std::min(forward, kCoreGlyphs); ++g) {
        if (const std::optional<std::span<const uint8_t>> glyph = GlyphAt(bytes, start, g, size)) {
            for (std::size_t i = 0; i < glyph->size(); ++i) {
                inked[i] |= (*glyph)[i];
            }
        }
    }
    int32_t blank = 0;
    for (const uint8_t b : inked) {
        blank += 8 - std::popcount(b);
    }
    if (blank < kFewestBlankPlaces) {
        return;
    }
    const auto fillerLike = [&](int64_t g) {
        const int64_t at = start + g * size;
        int32_t set = 0;
        int32_t ink = 0;
        for (int64_t i = 0; i < size; ++i) {
            const uint8_t b = bytes[static_cast<std::size_t>(at + i)];
            set += std::popcount(static_cast<uint8_t>(b & ~inked[static_cast<std::size_t>(i)]));
            ink += std::popcount(b);
        }
        return 4 * set >= blank || (trim == Trim::Runs && set >= 2 && 4 * set >= ink);
    };
    if (trim == Trim::Ends) {
        while (backward < -kCoreGlyphs && fillerLike(backward)) {
            ++backward;
        }
        while (forward > kCoreGlyphs && fillerLike(forward)) {
            --forward;
        }
        return;
    }
    // The cut that leaves out more filler-like cells than others, the most so.
    const auto cut = [&](int64_t end, int64_t step) {
        int64_t best = end;
        int64_t bestGain = 0;
        int64_t gain = 0;
        for (int64_t g = end; std::abs(g) > kCoreGlyphs; g += step) {
            // A blank cell, a space or a picture's white, tells neither.
            if (Empty(*GlyphAt(bytes, start, g, size))) {
                continue;
            }
            gain += fillerLike(g) ? 1 : -1;
            if (gain > bestGain) {
                bestGain = gain;
                best = g + step;
            }
        }
        return best;
    };
    backward = cut(backward, +1);
    forward = cut(forward, -1);
}

// A sample of this many glyphs from a table's middle tells whether it could read as surely as
// asked, at a fraction of the cost of a long table's full measure.
constexpr int64_t kScreenGlyphs = 64;
// A sample may read this much less surely than the whole.
constexpr double kScreenSlack = 0.2;

bool ReadsNearly(std::span<const uint8_t> bytes, const GlyphLayout& layout, int64_t first,
                 int64_t count, double score) {
    if (count <= kScreenGlyphs) {
        return true;
    }
    const int64_t from = first + (count - kScreenGlyphs) / 2 * layout.ByteCount();
    return TableScore(MeasureTable(bytes, layout, from, kScreenGlyphs), layout) >=
           score - kScreenSlack;
}

// A last byte column inked this little beside the others is the blank right of narrow glyphs;
// inked this much, it holds strokes of the glyphs' own.
constexpr double kBlankLastColumn = 0.1;
constexpr double kInkedLastColumn = 0.3;

// Strokes running on sideways into the next cell this much more often than in another column's
// reading.
constexpr double kCutSideways = 0.05;

// How much more often strokes must cross the seams between byte columns in another column's
// reading for it to stand.
constexpr double kSeamGain = 0.1;

// Glyphs wider than a byte read from the wrong byte column: each cell then holds the right part
// of one glyph and the left part of the next, and strokes stop at a seam inside it. The shift,
// in bytes, to the column where strokes cross the seams (or, as much, where the last column is
// the blank right of the glyphs), where that reads the table surely and nearly as well; 0 where
// none does.
int64_t ColumnPhase(std::span<const uint8_t> bytes, int64_t first, int64_t count,
                    const GlyphLayout& layout, const TableMetrics& now, double score) {
    if (layout.IsSub() || layout.ByteColumns() < 2 || count < 2) {
        return 0;
    }
    // Better: strokes crossing the seams more often, or as often with the blank column last
    // (glyphs narrower than the cell leave their right blank, never their left).
    const auto better = [](const TableMetrics& a, const TableMetrics& b) {
        return a.seam >= b.seam + kSeamGain ||
               (a.seam >= b.seam - kSameScore && a.lastColumnShare <= kBlankLastColumn &&
                b.lastColumnShare >= kInkedLastColumn);
    };
    // Read a column off, glyphs wider than a byte are cut, and their strokes run on from one
    // cell's right edge into the next one's left: a reading where they do not, as surely read
    // and crossing the seams as often, stands.
    if (now.sideways >= kCutSideways) {
        for (int32_t c = 1; c < layout.ByteColumns(); ++c) {
            const int64_t shift = int64_t{c} * layout.Rows();
            const TableMetrics other = MeasureTable(bytes, layout, first + shift, count - 1);
            if (other.sideways + kCutSideways <= now.sideways &&
                other.seam + kSeamGain >= now.seam && TableScore(other, layout) >= kSureScore) {
                return shift;
            }
        }
    }
    // Seams crossed as often as inside bytes, the last column not inked: nothing better.
    if (now.seam + kSeamGain > 1 && now.lastColumnShare < kInkedLastColumn) {
        return 0;
    }
    int64_t best = 0;
    TableMetrics bestMetrics = now;
    for (int32_t c = 1; c < layout.ByteColumns(); ++c) {
        const int64_t shift = int64_t{c} * layout.Rows();
        if (!ReadsNearly(bytes, layout, first + shift, count - 1, kSureScore)) {
            continue;
        }
        const TableMetrics other = MeasureTable(bytes, layout, first + shift, count - 1);
        if (TableScore(other, layout) >= std::max(score - kSameScore, kSureScore) &&
            better(other, bestMetrics)) {
            best = shift;
            bestMetrics = other;
        }
    }
    return best;
}

// Narrow Sub glyphs read from the byte that opens their rows keep at most this share of their
// ink in the right byte (filler that growth took in at an end adds some); read a byte off, at
// least this share.
constexpr double kNarrowRightShare = 0.25;
constexpr double kWrongRightShare = 0.5;

// Tables of fewer glyphs are no font.
constexpr int64_t kFewestTableGlyphs = 16;

// How often growth is taken up again, with a model learnt afresh at the table's end.
constexpr int32_t kMostRegrowths = 4;
// The cells on each side of a small table's start that its glyphs are learnt from where those
// of the usual reach took in filler: 24 cells, most of them the table's in a table of 16 to 30.
constexpr int64_t kNarrowReach = 12;

std::optional<FoundFont> MakeTable(std::span<const uint8_t> bytes, int64_t base,
                                   const Candidate& candidate) {
    const int64_t size = candidate.layout.ByteCount();
    if (candidate.start < 0 || candidate.start + size > static_cast<int64_t>(bytes.size())) {
        return std::nullopt;
    }
    int64_t start = candidate.start;
    const GlyphLayout& layout = candidate.layout;
    const auto learn = [&](int64_t from) { return LearnAround(bytes, from, layout); };
    GlyphModel rare = learn(start);
    int64_t forward = GrowTable(bytes, start, layout, +1, rare);
    int64_t backward = GrowTable(bytes, start, layout, -1, rare);
    // The boundary again, from the table's own glyphs now that its ends are known (twice: the
    // table grown from the better boundary shows it better still). Any row may be it: where
    // box-drawing lines run on across the glyphs' boundary, the pixels they share there
    // outnumber those across the gap between accents and capitals; which glyphs ink both sides
    // of a row, and the design, tell them apart.
    for (int32_t pass = 0; pass < 2 && !layout.IsSub(); ++pass) {
        // Without the outermost glyphs, which may be bytes bordering the table.
        const int64_t inner = (forward - backward + 1) >= 24 ? 2 : 0;
        const int64_t begin = start + (backward + inner) * size;
        const int64_t end = start + (forward + 1 - inner) * size;
        if (const std::optional<Stretch> stretch =
                BreakStretch(bytes, begin, end, layout.Rows(), 1)) {
            const int32_t k =
                ShareBlankRows(bytes, begin + stretch->first, forward - backward, layout,
                               FirstSteps(layout.Rows()), std::nullopt,
                               AlignedSteps(bytes, start + backward * size, begin + stretch->first,
                                            layout.Rows(), size));
            int64_t shift = (stretch->first + k) % layout.Rows();
            if (shift > layout.Rows() / 2) {
                shift -= layout.Rows();
            }
            if (shift != 0 && start + shift >= 0 &&
                start + shift + size <= static_cast<int64_t>(bytes.size())) {
                start += shift;
                rare = learn(start);
                forward = GrowTable(bytes, start, layout, +1, rare);
                backward = GrowTable(bytes, start, layout, -1, rare);
            }
        }
    }
    if (layout.IsSub() && forward - backward + 1 >= kFewestTableGlyphs) {
        // Sub's rows are two bytes: the boundary row from the table's own glyphs, and which
        // byte opens a row from the seam between a row's halves, where strokes cross; or, for
        // glyphs narrow enough to leave the right byte blank (whose strokes cross no seam
        // either way), from the byte that holds their ink. Any row may be the boundary, as in
        // Ord's cells: Terminus 10 x 18 inks its top rows with accents and its bottom ones with
        // descenders and marks below, and the blank row between accents and capitals stops
        // strokes more clearly than the glyphs' own boundary does.
        const int64_t begin = start + backward * size;
        const int64_t end = start + (forward + 1) * size;
        if (const std::optional<Stretch> stretch = BreakStretch(bytes, begin, end, kSubPeriod, 2)) {
            std::array<int64_t, 2> at{-1, -1};
            std::array<double, 2> seam{};
            std::array<double, 2> rightShare{};
            for (int32_t parity = 0; parity < 2; ++parity) {
                const Stretch rows = SubRows(*stretch, parity);
                const int64_t from = begin + parity + 2 * static_cast<int64_t>(rows.first);
                const int64_t glyphs = (end - from) / size;
                if (glyphs < 8) {
                    continue;
                }
                const int32_t k =
                    ShareBlankRows(bytes, from, glyphs, layout, FirstSteps(GlyphLayout::kSubRows));
                const auto p = static_cast<std::size_t>(parity);
                at[p] = from + 2 * static_cast<int64_t>(k);
                const int64_t count = (end - at[p]) / size;
                seam[p] = MeasureTable(bytes, layout, at[p], count).seam;
                const SubHalves halves = MeasureSubHalves(bytes, at[p], count);
                const int64_t bits = halves.leftBits + halves.rightBits;
                rightShare[p] =
                    bits == 0 ? 0.0
                              : static_cast<double>(halves.rightBits) / static_cast<double>(bits);
            }
            const auto narrowAt = [&](std::size_t p) {
                return rightShare[p] <= kNarrowRightShare && rightShare[1 - p] >= kWrongRightShare;
            };
            std::size_t chosen = at[0] >= 0 ? 0 : 1;
            if (at[0] >= 0 && at[1] >= 0) {
                chosen = narrowAt(0) ? 0 : narrowAt(1) ? 1 : seam[1] > seam[0] ? 1 : 0;
            }
            int64_t shift = ((at[chosen] - start) % size + size) % size;
            if (shift > size / 2) {
                shift -= size;
            }
            if (at[chosen] >= 0 && shift != 0 && start + shift >= 0 &&
                start + shift + size <= static_cast<int64_t>(bytes.size())) {
                start += shift;
                rare = learn(start);
                forward = GrowTable(bytes, start, layout, +1, rare);
                backward = GrowTable(bytes, start, layout, -1, rare);
            }
        }
    }
    // Growth stops where the glyphs change (a run of box-drawing glyphs, another script's
    // letters); a model learnt from the last glyphs grown may carry it on. Forwards only: the
    // glyphs a table opens with are the common ones, and growing back past them took in filler.
    for (int32_t round = 0; round < kMostRegrowths && forward - backward + 1 >= kFewestTableGlyphs;
         ++round) {
        const int64_t edge = start + forward * size;
        const int64_t more = GrowTable(bytes, edge, layout, +1, learn(edge - 31 * size));
        if (more == 0) {
            break;
        }
        forward += more;
    }
    // The table between glyphs `from` and `to` of the growth, read over it as a whole.
    const auto finish = [&](int64_t from, int64_t to) -> std::optional<FoundFont> {
        int64_t first = start + from * size;
        int64_t count = to - from + 1;
        if (count < kFewestTableGlyphs) {
            return std::nullopt;
        }
        // Once more over the whole table: the glyphs growth added last (accented capitals,
        // say) may ink rows that the first ones left blank, and the boundary cannot cross those.
        if (!layout.IsSub()) {
            first += WholeTableShift(bytes, first, count, layout);
        }
        TableMetrics metrics = MeasureTable(bytes, layout, first, count);
        double score = TableScore(metrics, layout);
        if (const int64_t shift = ColumnPhase(bytes, first, count, layout, metrics, score)) {
            // Read from that column, a glyph fewer: the last would reach past the bytes grown.
            first += shift;
            --count;
            metrics = MeasureTable(bytes, layout, first, count);
            score = TableScore(metrics, layout);
        }
        return FoundFont{base + first, layout, count, score};
    };
    const int64_t grownBack = backward;
    const int64_t grownOn = forward;
    // A small table beside filler: the model learnt from the 64 cells around the start learnt
    // the filler's cells as much as the glyphs, and growth ran on through the filler, or (text,
    // whose cells the glyphs are no more like) stopped short of a table. Learnt from the
    // nearest cells only, it may stop where the table does; that table, within the first
    // growth or in place of one too short to stand, stands where it reads surely.
    const auto narrowRegrowth = [&]() -> std::optional<FoundFont> {
        const GlyphModel narrow = LearnAround(bytes, start, layout, kNarrowReach);
        int64_t on = GrowTable(bytes, start, layout, +1, narrow);
        int64_t back = GrowTable(bytes, start, layout, -1, narrow);
        const bool within = on <= grownOn && back >= grownBack;
        if ((on == grownOn && back == grownBack) ||
            (!within && grownOn - grownBack + 1 >= kFewestTableGlyphs)) {
            return std::nullopt;
        }
        TrimFillerEnds(bytes, start, layout, back, on, Trim::Ends);
        std::optional<FoundFont> table = finish(back, on);
        return table && table->score >= kCutScore ? table : std::nullopt;
    };
    TrimFillerEnds(bytes, start, layout, backward, forward, Trim::Ends);
    std::optional<FoundFont> whole = finish(backward, forward);
    if (whole && whole->score >= kCutScore) {
        return whole;
    }
    if (whole && whole->score < kReportScore) {
        whole.reset();
    }
    // Grown on through sparse filler, the table reads as none, or barely (glyphs that fill their
    // cells may take in code before them); cut where the filler's cells start, it may read
    // surely, and much better.
    backward = grownBack;
    forward = grownOn;
    TrimFillerEnds(bytes, start, layout, backward, forward, Trim::Runs);
    std::optional<FoundFont> cut;
    if ((backward != grownBack || forward != grownOn) &&
        ReadsNearly(bytes, layout, start + backward * size, forward - backward + 1, kCutScore)) {
        cut = finish(backward, forward);
    }
    if (cut && cut->score >= kCutScore && (!whole || cut->score > whole->score + kCutGain)) {
        return cut;
    }
    if (whole) {
        return whole;
    }
    // Grown back far through records whose bytes happen to fit the glyphs and that slide a row
    // from cell to cell (growth forward from the table's common glyphs stays in it): as far back
    // as the table reads surely, a few glyphs back and twice as many each time.
    if (grownBack > -kFarBack) {
        return narrowRegrowth();
    }
    const TableMetrics behind = MeasureTable(bytes, layout, start + grownBack * size, -grownBack);
    if (behind.drift < kSlidingShare || behind.drift <= kSlidingRecords * behind.neighbour) {
        return std::nullopt;
    }
    std::optional<FoundFont> nearer;
    for (int64_t from = -kNearBack; from > grownBack && grownOn - from + 1 >= kFewestTableGlyphs;
         from *= 2) {
        std::optional<FoundFont> further = finish(from, grownOn);
        if (!further || further->score < kCutScore) {
            break;
        }
        nearer = further;
    }
    return nearer;
}

struct Reading {
    Candidate candidate;
    double score = 0;
};

// A reading needs a pixel column and a row this blank, beside the average, to be sure.
constexpr double kSureColumn = 0.3;
constexpr double kSureRow = 0.45;

// The reading of `count` glyphs from `start`, whose emptiest column and row the caller has
// counted; only a sure one where `sure` is asked for.
double ConsiderAt(std::span<const uint8_t> bytes, const GlyphLayout& layout, int64_t start,
                  int64_t count, std::optional<Reading>& best, const Blankest& blankest,
                  bool sure = false) {
    const int64_t size = layout.ByteCount();
    // Most readings of filler leave no pixel column blank, nor a row (as glyphs that fill their
    // cells' width do), which a quick count shows.
    if (blankest.column >= kFilledCellColumn ||
        (blankest.column >= kNoSpacingColumn && blankest.row >= kFilledCellRow) ||
        (sure && (blankest.column >= kSureColumn || blankest.row >= kSureRow))) {
        return 0;
    }
    TableMetrics metrics = MeasureTable(bytes, layout, start, count, Fields::Skip);
    metrics.glyphs = std::max<int64_t>(metrics.glyphs, 16); // a sample, not the whole table
    const auto better = [&](double score) {
        return !best || score > best->score + 1e-9 ||
               (score > best->score - 1e-9 && size < best->candidate.layout.ByteCount());
    };
    double score = TableScore(metrics, layout);
    // The fields only where the reading could be the best: they can only lower its score.
    if (score > 0 && better(score)) {
        MeasureFields(bytes, layout, start, count, metrics);
        score = TableScore(metrics, layout);
    }
    if (score > 0 && (!sure || score >= kSureScore) && better(score)) {
        // Growth starts from the middle of the sample, away from whatever borders the table.
        best = Reading{Candidate{layout, start + count / 2 * size}, score};
    }
    return score;
}

// Samples of this many glyphs or fewer are read again in parts where they read as no font; as
// a last resort, twice as many: a run of windows twice as long as the small table in it, code's
// cells the other half, is one.
constexpr int64_t kSmallSample = 32;
constexpr int64_t kLastResortSample = 2 * kSmallSample;

void Consider(std::span<const uint8_t> bytes, int64_t begin, int64_t end, const GlyphLayout& layout,
              int64_t start, std::optional<Reading>& best, int64_t partsUpTo) {
    const int64_t size = layout.ByteCount();
    while (start - size >= begin) {
        start -= size;
    }
    while (start < begin) {
        start += size;
    }
    // A sample of at most 64 glyphs tells the layouts apart as well as more would: from the
    // stretch's start, and from its middle too where it holds more, as the bytes bordering a
    // table at either end may spoil one of them.
    const int64_t fits = (end - start) / size;
    const int64_t count = std::min<int64_t>(fits, 64);
    if (count < 8) {
        return;
    }
    // A small sample may hold a small table and the filler beside it, whose cells spoil the
    // reading of the whole (their ink fills the blank column and rows): where the whole reads as
    // no font, it is read again without its first third and without its last, and such a
    // reading stands only where it is sure. The blank column and row of all three are counted
    // in one pass.
    if (fits <= partsUpTo && fits - fits / 3 >= 8) {
        const BlankestInThirds blankest = EmptiestColumnAndRowInThirds(bytes, layout, start, fits);
        if (ConsiderAt(bytes, layout, start, fits, best, blankest.whole) > 0) {
            return;
        }
        const int64_t third = fits / 3;
        ConsiderAt(bytes, layout, start, fits - third, best, blankest.withoutLast, true);
        ConsiderAt(bytes, layout, start + third * size, fits - third, best, blankest.withoutFirst,
                   true);
        return;
    }
    // The second sample only where the first looks like glyphs at all, which spares the time of
    // reading filler twice.
    const auto at = [&](int64_t from) {
        return ConsiderAt(bytes, layout, from, count, best,
                          EmptiestColumnAndRow(bytes, layout, from, count));
    };
    if (at(start) > 0 && fits > count) {
        at(start + (fits - count) / 2 * size);
    }
}

// Of every layout, the reading of the region's bytes that looks most like a font.
// Below this score a sample's best reading is not worth growing into a table.
constexpr double kGrowScore = 0.3;

// The best reading of the sample, however poor.
std::optional<Reading> ScoredReading(std::span<const uint8_t> bytes, const Region& sample) {
    const int64_t begin = sample.begin;
    const int64_t end = sample.end;
    const int64_t partsUpTo = sample.lastResort ? kLastResortSample : kSmallSample;
    std::optional<Reading> best;
    std::array<std::optional<Stretch>, GlyphLayout::kMaxOrdRows + 1> stretches{};
    // Only the heights worth trying, and those they could be a stack of.
    auto needed = [&sample](int32_t rows) {
        for (int32_t times = 1; times * rows <= GlyphLayout::kMaxOrdRows; ++times) {
            if ((sample.readings & OrdReading(times * rows)) != 0) {
                return true;
            }
        }
        return false;
    };
    for (int32_t rows = GlyphLayout::kMinOrdRows; rows <= GlyphLayout::kMaxOrdRows; ++rows) {
        if (needed(rows)) {
            stretches[static_cast<std::size_t>(rows)] = BreakStretch(bytes, begin, end, rows, 1);
        }
    }
    // Strokes that also stop clearly at a half or a third of the height, in step: each cell
    // would hold two or three glyphs stacked, so only the shorter height is read.
    auto stacked = [&](int32_t rows, const Stretch& stretch) {
        for (int32_t parts = 2; rows / parts >= GlyphLayout::kMinOrdRows; ++parts) {
            const int32_t shorter = rows / parts;
            const std::optional<Stretch>& other = stretches[static_cast<std::size_t>(shorter)];
            if (rows % parts != 0 || !other) {
                continue;
            }
            const int32_t apart = ((stretch.first - other->first) % shorter + shorter) % shorter;
            const int32_t slack = std::max(stretch.length, other->length);
            if (apart <= slack || shorter - apart <= slack) {
                return true;
            }
        }
        return false;
    };
    for (int32_t rows = GlyphLayout::kMinOrdRows; rows <= GlyphLayout::kMaxOrdRows; ++rows) {
        const std::optional<Stretch>& stretch = stretches[static_cast<std::size_t>(rows)];
        if ((sample.readings & OrdReading(rows)) == 0 || !stretch || stacked(rows, *stretch) ||
            stretch->Stacked(rows, GlyphLayout::kMinOrdRows)) {
            continue;
        }
        for (int32_t columns = 1; columns <= sample.columns; ++columns) {
            const GlyphLayout layout = GlyphLayout::Ord(columns, rows);
            for (int32_t open = 0; open < columns; ++open) {
                const int64_t start = begin + stretch->first + static_cast<int64_t>(open) * rows;
                const int32_t shift =
                    ShareBlankRows(bytes, start, (end - start) / layout.ByteCount(), layout,
                                   FirstSteps(stretch->length));
                Consider(bytes, begin, end, layout, start + shift, best,
                         (sample.parts & OrdReading(rows)) != 0 ? partsUpTo : 0);
            }
        }
    }
    const std::optional<Stretch> subStretch = (sample.readings & kSubReading) != 0
                                                  ? BreakStretch(bytes, begin, end, kSubPeriod, 2)
                                                  : std::nullopt;
    if (const std::optional<Stretch>& stretch = subStretch) {
        // Either byte may open a row; the readings' scores tell which.
        const GlyphLayout sub = GlyphLayout::Sub();
        for (int32_t parity = 0; parity < 2; ++parity) {
            const Stretch rows = SubRows(*stretch, parity);
            const int64_t start = begin + parity + 2 * static_cast<int64_t>(rows.first);
            const int32_t shift = ShareBlankRows(bytes, start, (end - start) / sub.ByteCount(), sub,
                                                 rows.Quiet(GlyphLayout::kSubRows));
            Consider(bytes, begin, end, sub, start + 2 * static_cast<int64_t>(shift), best,
                     (sample.parts & kSubReading) != 0 ? partsUpTo : 0);
        }
    }
    return best;
}

std::optional<Candidate> BestReading(std::span<const uint8_t> bytes, const Region& sample) {
    const std::optional<Reading> best = ScoredReading(bytes, sample);
    if (!best || best->score < kGrowScore) {
        return std::nullopt;
    }
    return best->candidate;
}

// How much surer a reading in cells of one shape must be than one in cells of another to stand.
constexpr double kOtherShapeScore = 0.1;
// Stacked two or three a cell, small glyphs that reach their cells' top and bottom rows (X11's
// 4 x 6 and 6 x 9) hide inside each cell two of every three boundaries their strokes meet
// across, and read up to 0.15 more surely so than in their own cells.
constexpr double kShorterShapeScore = 0.2;
// A column narrower, the cell as large: glyphs narrower than their cells (a bold proportional
// face centred on its advance in 32-pixel cells) read so nearly as surely, their lower rows in
// the next column, so that reading stands only where it reads the table at least as surely.
constexpr double kNarrowerShapeScore = 0.0;

// The table read again from its middle in cells of `layout`, if that reads it nearly as surely
// (`margin` less at most) over at least half its length.
std::optional<FoundFont> ReadAs(std::span<const uint8_t> bytes, int64_t base,
                                const FoundFont& table, const GlyphLayout& layout, int64_t shift,
                                double margin = kOtherShapeScore) {
    const int64_t middle = table.offset - base + table.glyphs / 2 * table.layout.ByteCount();
    const std::optional<FoundFont> other =
        MakeTable(bytes, base, Candidate{layout, middle + shift});
    const bool asLong =
        other && other->glyphs * layout.ByteCount() * 2 >= table.glyphs * table.layout.ByteCount();
    return asLong && other->score >= table.score - margin ? other : std::nullopt;
}

// A table read in cells of another shape than its glyphs': two or three of them stacked (whole
// stacks line up wherever the glyphs' own boundary is unclear), or, where its last byte column
// is blank, cells as large but a column narrower and taller (glyphs 16 pixels wide and 18 rows
// read as 24 x 12: the lower rows then sit in the middle column), or one column twice the
// glyphs' height, or two glyphs side by side. The shorter, narrower or wider reading where it
// reads the table nearly as surely (the narrower one: as surely; the shorter one: less so).
std::optional<FoundFont> OwnShape(std::span<const uint8_t> bytes, int64_t base,
                                  std::optional<FoundFont> table) {
    if (!table || table->layout.IsSub()) {
        return table;
    }
    const int32_t rows = table->layout.Rows();
    const int32_t columns = table->layout.ByteColumns();
    // The shortest first: a cell of four glyphs stacked also reads as two pairs.
    for (int32_t parts = rows / GlyphLayout::kMinOrdRows; parts >= 2; --parts) {
        if (rows % parts != 0) {
            continue;
        }
        const GlyphLayout shorter = GlyphLayout::Ord(columns, rows / parts);
        for (int32_t part = 0; part < parts; ++part) {
            if (auto other = ReadAs(bytes, base, *table, shorter, int64_t{part} * shorter.Rows(),
                                    kShorterShapeScore)) {
                return other;
            }
        }
    }
    // Half as wide: two glyphs side by side in each cell (read so, they have as many strokes
    // a row as ideographs).
    if (columns == 2 || columns == 4) {
        const GlyphLayout half = GlyphLayout::Ord(columns / 2, rows);
        for (int32_t part = 0; part < 2; ++part) {
            if (auto other = ReadAs(bytes, base, *table, half, int64_t{part} * half.ByteCount())) {
                return other;
            }
        }
    }
    const int32_t size = table->layout.ByteCount();
    // Not down to one column: glyphs two columns wide whose right one is blank are narrow
    // glyphs, not a stack of two. Glyphs drawn from outlines centred in 32-pixel cells leave
    // both outer columns blank: those cells are their own.
    if (columns > 2 && size % (columns - 1) == 0 &&
        size / (columns - 1) <= GlyphLayout::kMaxOrdRows) {
        const int64_t first = table->offset - base;
        const TableMetrics metrics = MeasureTable(bytes, table->layout, first, table->glyphs);
        if (metrics.lastColumnShare <= kBlankLastColumn &&
            (columns < 4 || metrics.firstColumnShare > kBlankLastColumn)) {
            const GlyphLayout narrower = GlyphLayout::Ord(columns - 1, size / (columns - 1));
            // Any of its columns may open the cell.
            for (int32_t open = 0; open < columns - 1; ++open) {
                if (auto other = ReadAs(bytes, base, *table, narrower,
                                        int64_t{open} * narrower.Rows(), kNarrowerShapeScore)) {
                    return other;
                }
            }
        }
    }
    // One column of twice the height: glyphs 9 or 10 pixels wide in cells two bytes wide, the
    // right byte (a column or two, or blank) read as the lower half of a taller cell.
    if (columns == 1 && rows % 2 == 0 && rows / 2 >= GlyphLayout::kMinOrdRows) {
        const GlyphLayout wider = GlyphLayout::Ord(2, rows / 2);
        for (int32_t open = 0; open < 2; ++open) {
            if (auto other = ReadAs(bytes, base, *table, wider, int64_t{open} * wider.Rows())) {
                return other;
            }
        }
    }
    return table;
}

// A small table read in cells of two or three of its glyphs stacked has too few cells to be a
// table at all (16 glyphs make 8 such cells), so it grows into none: read then at the shorter
// height, from each of the glyphs a cell would stack, the surest that grows (only a sure table:
// in code, some reading of a few cells at one height or another grows by chance).
std::optional<FoundFont> MakeTableOrStacked(std::span<const uint8_t> bytes, int64_t base,
                                            const Candidate& candidate) {
    std::optional<FoundFont> table = MakeTable(bytes, base, candidate);
    const GlyphLayout& layout = candidate.layout;
    if (table || layout.IsSub()) {
        return table;
    }
    const int32_t rows = layout.Rows();
    for (int32_t parts = 2; rows / parts >= GlyphLayout::kMinOrdRows && !table; ++parts) {
        if (rows % parts != 0) {
            continue;
        }
        const GlyphLayout shorter = GlyphLayout::Ord(layout.ByteColumns(), rows / parts);
        for (int32_t part = 0; part < parts; ++part) {
            const std::optional<FoundFont> other = MakeTable(
                bytes, base, Candidate{shorter, candidate.start + int64_t{part} * shorter.Rows()});
            if (other && other->score >= kSureScore && (!table || other->score > table->score)) {
                table = other;
            }
        }
    }
    return table;
}

} // namespace

int64_t GlyphsCutAtTop(std::span<const uint8_t> bytes, int64_t start, int64_t count,
                       const GlyphLayout& layout) {
    return CountSeams(bytes, start, count, layout)[0];
}

int64_t GlyphsPastBoxDrawing(std::span<const uint8_t> bytes, int64_t edge,
                             const GlyphLayout& layout, int64_t step) {
    const int64_t size = layout.ByteCount();
    int64_t past = 0;
    // In cells of fewer rows, records of a few small numbers share a bit down the cell as often.
    if (layout.Rows() < kFewestRowsOfBoxes) {
        return 0;
    }
    for (int32_t round = 0; round < kMostRegrowths; ++round) {
        const int64_t outermost = edge + step * past * size;
        const GlyphModel model = LearnAround(bytes, outermost - step * 31 * size, layout);
        // The run: box glyphs from the edge on, the odd other symbol between them.
        const int64_t passed =
            std::abs(GrowTable(bytes, outermost, layout, step, model, Boxes::Pass));
        std::vector<int64_t> at; // the run's box glyphs, as steps from the edge
        for (int64_t g = 1; g <= passed && (at.empty() || g - at.back() <= kBoxRunGap); ++g) {
            if (BoxGlyph(*GlyphAt(bytes, outermost, step * g, size), layout)) {
                at.push_back(g);
            }
        }
        // Past the run the table's letters go on, grown as the glyphs before it were. The odd
        // letter just past the run may have a box glyph's line (a bar across it): the run may
        // end at any of its last box glyphs.
        int64_t run = 0;
        int64_t letters = 0;
        for (auto box = at.rbegin(); box != at.rend() && at.back() - *box <= 2 * kBoxRunGap;
             ++box) {
            // Most of the run box drawing: a code page's run, not lines in a picture or records.
            const auto boxes = static_cast<int64_t>(at.rend() - box);
            if (boxes < kFewestBoxesPassed || 2 * boxes < *box) {
                break;
            }
            const int64_t from = outermost + step * *box * size;
            letters = std::abs(GrowTable(bytes, from, layout, step, model));
            if (letters >= kFewestGlyphsPastBoxes) {
                run = *box;
                break;
            }
        }
        if (run == 0) {
            break;
        }
        // Its far end as growth's: cells there that ink what the table's glyphs before the run
        // leave blank are filler.
        const int64_t outer = run + letters;
        int64_t backward = step > 0 ? -kCoreGlyphs : -kCoreGlyphs - outer;
        int64_t forward = step > 0 ? kCoreGlyphs + outer : kCoreGlyphs;
        TrimFillerEnds(bytes, outermost - step * kCoreGlyphs * size, layout, backward, forward,
                       Trim::Ends);
        past += (step > 0 ? forward : -backward) - kCoreGlyphs;
    }
    return past;
}

// Carries a table found in the chunk on past the runs of box drawing that stopped its growth,
// before the samples after it are read: read on their own, the glyphs beyond the run may read
// as cells of two glyphs stacked that grow back over the table.
void PassBoxDrawing(std::span<const uint8_t> bytes, int64_t base, FoundFont& table) {
    const int64_t size = table.layout.ByteCount();
    const int64_t before = GlyphsPastBoxDrawing(bytes, table.offset - base, table.layout, -1);
    const int64_t after = GlyphsPastBoxDrawing(bytes, table.End() - size - base, table.layout, +1);
    table.offset -= before * size;
    table.glyphs += before + after;
}

std::vector<FoundFont> ScanChunk(std::span<const uint8_t> bytes, int64_t base) {
    std::vector<FoundFont> found;
    int64_t coveredUntil = 0;
    int64_t piecedUntil = 0;
    // A long region is read a sample at a time: it may hold several tables, or a table beside
    // stretches of something else.
    constexpr int64_t kSample = 4096;
    constexpr int64_t kPiece = 1024;
    std::vector<Region> edges;
    const std::vector<Region> windows = FindWindows(bytes, edges);
    const std::vector<Region> runs = RunsOfOneReading(windows);
    // The readings of the windows that overlap [begin, end): those seen in one at least, and
    // those seen in three (a reading seen in fewer is as often chance in code as a table).
    struct Seen {
        uint64_t once = 0;
        uint64_t thrice = 0;
    };
    auto readingsIn = [&windows](int64_t begin, int64_t end) {
        auto w =
            std::lower_bound(windows.begin(), windows.end(), begin - kLongestWindow,
                             [](const Region& window, int64_t at) { return window.begin < at; });
        Seen seen;
        uint64_t twice = 0;
        for (; w != windows.end() && w->begin < end; ++w) {
            if (w->end > begin) {
                seen.thrice |= twice & w->readings;
                twice |= seen.once & w->readings;
                seen.once |= w->readings;
            }
        }
        return seen;
    };

    // The table a reading grows into, in its own shape and carried past its box drawing.
    const auto grow = [&](const std::optional<Candidate>& candidate) {
        std::optional<FoundFont> table =
            candidate ? OwnShape(bytes, base, MakeTableOrStacked(bytes, base, *candidate))
                      : std::nullopt;
        if (table) {
            PassBoxDrawing(bytes, base, *table);
        }
        return table;
    };

    constexpr int64_t kSmallestHalf = 512;
    // A region this short holds a small table and the filler beside it, if anything.
    constexpr int64_t kLoneRegion = 1024;
    for (const Region& region : JoinWindows(windows)) {
        // The table the last sample found, when this sample starts at its end.
        std::optional<FoundFont> before;
        // A table of 16 to 24 glyphs fills no window of the grid where the windows that reach
        // into it reach into dense filler beside it too; a quarter window on, one lies inside
        // it. Those windows are found only where all else read nothing, and only near this
        // region.
        std::optional<std::vector<Region>> shiftedRuns;
        const auto runsShifted = [&]() -> const std::vector<Region>& {
            if (!shiftedRuns) {
                const int64_t from = std::max<int64_t>(0, region.begin - kLongestWindow);
                const int64_t to =
                    std::min(static_cast<int64_t>(bytes.size()), region.end + kLongestWindow);
                const std::span<const uint8_t> near = bytes.subspan(
                    static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
                std::vector<Region> shifted;
                const ZeroShare zeros(near);
                const uint64_t readings = readingsIn(region.begin, region.end).once;
                AddOrdWindows(near, from, zeros, true, readings, shifted);
                if ((readings & kSubReading) != 0) {
                    AddSubWindows(near, from, zeros, true, shifted);
                }
                std::sort(shifted.begin(), shifted.end(),
                          [](const Region& a, const Region& b) { return a.begin < b.begin; });
                shiftedRuns = RunsOfOneReading(shifted, true);
            }
            return *shiftedRuns;
        };
        for (int64_t begin = region.begin, next = 0; begin < region.end; begin = next) {
            next = begin + kSample / 2;
            Region sample{begin, std::min(region.end, begin + kSample)};
            sample.parts = readingsIn(sample.begin, sample.end).once;
            if (sample.end <= coveredUntil) {
                continue;
            }
            // A reading is only as good as the table it grows into: where it grows into none,
            // the shorter readings below are tried as if it had found nothing.
            const std::optional<Reading> reading = ScoredReading(bytes, sample);
            std::optional<FoundFont> table =
                grow(reading && reading->score >= kGrowScore ? std::optional(reading->candidate)
                                                             : std::nullopt);
            // A region no longer than a sample may be a small table with filler beside it that
            // happened to line up; read together, the filler's strokes can hide where the
            // glyphs' stop. Each half then, one of which holds mostly the table. (Longer
            // regions are read in overlapping samples already.)
            const int64_t half = (sample.end - sample.begin) / 2;
            const bool single = region.end - region.begin <= kSample;
            for (int32_t part = 0; !table && single && half >= kSmallestHalf && part < 2; ++part) {
                const int64_t from = sample.begin + part * half;
                table =
                    grow(BestReading(bytes, Region{from, part == 0 ? from + half : sample.end}));
            }
            // A small table inside dense code, or a table beside it: the code blurs where the
            // glyphs' strokes stop over the whole sample, so a sample that reads as no font is
            // read again in shorter pieces. Samples overlap by half; their pieces need not.
            for (int64_t piece = std::max(sample.begin, piecedUntil - kPiece / 2);
                 !table && piece + kPiece / 2 < sample.end; piece += kPiece / 2) {
                Region part{piece, std::min(sample.end, piece + kPiece)};
                piecedUntil = part.end;
                // Only the readings the windows there line up at; and tables of glyphs three
                // or four bytes wide are seldom small enough to drown in a sample.
                part.readings = readingsIn(part.begin, part.end).thrice;
                part.columns = 2;
                if (part.readings != 0 && part.end > coveredUntil) {
                    table = grow(BestReading(bytes, part));
                }
            }
            // A small table of small glyphs drowns even in a piece: read the runs of windows
            // of one reading that start in the sample, just as far as they reach. The last
            // resort, where a piece of a taller table read alone at this height may line up
            // too: only a sure table.
            const auto fromRuns = [&](const std::vector<Region>& of) {
                std::optional<FoundFont> sure;
                for (auto run =
                         std::lower_bound(of.begin(), of.end(), sample.begin,
                                          [](const Region&r, int64_t at) { return r.begin < at; });
                     !sure && run != of.end() && run->begin < sample.end; ++run) {
                    if (run->end > coveredUntil) {
                        Region last = *run;
                        last.lastResort = true;
                        sure = grow(BestReading(bytes, last));
                        if (sure && sure->score < kSureScore) {
                            sure.reset();
                        }
                    }
                }
                return sure;
            };
            if (!table) {
                table = fromRuns(runs);
            }
            // Only in regions no longer than a sample, where the small tables missed so lie:
            // elsewhere the windows would cost time and find none.
            if (!table && region.end - region.begin <= kSample) {
                table = fromRuns(runsShifted());
            }
            // A small table with filler on both sides in a region of its own: read as a whole
            // sample, the filler's cells spoil every reading, but the best of them still grows
            // into the table (and only a sure table counts).
            if (!table && region.end - region.begin <= kLoneRegion && reading &&
                sample.end > coveredUntil) {
                table = grow(reading->candidate);
                if (table && table->score < kSureScore) {
                    table.reset();
                }
            }
            const std::optional<FoundFont> after = before;
            before.reset();
            // Read from the end of the table before, a reading of other cells that grows back
            // over it is that table misread (two of its glyphs a cell, as a rule), not another.
            if (!table || (after && table->layout != after->layout &&
                           table->offset < after->End() - after->layout.ByteCount())) {
                continue;
            }
            coveredUntil = std::max(coveredUntil, table->End() - base);
            found.push_back(*table);
            // Where it stopped growing back well inside the sample, the glyphs before it are
            // read on their own, to be joined as its first part.
            const int64_t head = table->offset - base;
            if (head - sample.begin >= kSmallestHalf) {
                if (const std::optional<Candidate> earlier =
                        BestReading(bytes, Region{sample.begin, head})) {
                    const std::optional<FoundFont> part = MakeTable(bytes, base, *earlier);
                    if (part && (part->layout == table->layout || part->End() <= table->offset)) {
                        found.push_back(*part);
                    }
                }
            }
            // Where the table's growth stopped early, the rest of it (another script's letters,
            // say) is read on its own from there, to be joined as its second part. A table read
            // again in its own shape may end before the sample even begins: the sample is then
            // read again a piece further on (a byte further, it was read hundreds of times).
            if (table->End() - base < next) {
                next = std::max(table->End() - base, begin + kPiece / 2);
                before = table;
            }
        }
    }
    // Half windows that line up where the whole window reads as no columns: a small table
    // between filler whose bytes run on, with no window inside it, or a part of a table that
    // growth stopped short of. The last resort, and only a sure table.
    for (const Region& edge : edges) {
        const bool inside = std::any_of(found.begin(), found.end(), [&](const FoundFont& f) {
            return f.offset - base < edge.end && edge.begin < f.End() - base;
        });
        if (inside) {
            continue;
        }
        if (const std::optional<FoundFont> table = grow(BestReading(bytes, edge));
            table && table->score >= kSureScore) {
            found.push_back(*table);
        }
    }
    return found;
}

} // namespace zemlo::scan
