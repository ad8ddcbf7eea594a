#include "scan/TableMetrics.h"

#include "scan/HotPath.h"

// Std
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace zemlo::scan {

uint32_t RowMask(std::span<const uint8_t> glyph, const GlyphLayout& layout, int32_t y) {
    uint32_t mask = 0;
    for (int32_t column = 0; column < layout.ByteColumns(); ++column) {
        mask = (mask << 8) | glyph[static_cast<std::size_t>(layout.ByteIndex(column, y))];
    }
    return mask;
}

namespace {

// Box-drawing glyphs up to this many may stand apart.
constexpr int64_t kFewBoxes = 4;

// Bands of inked rows in a glyph that few glyphs have, in cells of this many rows and more
// (in fewer, a colon or a dotted line has as many).
constexpr int32_t kManyBands = 4;
constexpr int32_t kBandedRows = 10;

struct Ratio {
    int64_t shared = 0;
    int64_t either = 0;
    void Add(uint32_t a, uint32_t b) {
        shared += std::popcount(a & b);
        either += std::popcount(a | b);
    }
    [[nodiscard]] double Value() const {
        return either == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(either);
    }
};

// How much of the sparser of two rows goes on into the other: where letters change width (at
// the top of the small letters, say) most of the narrower row still runs on; between glyphs
// stacked, the bottom of one and the top of the next meet only by chance.
struct Join {
    int64_t shared = 0;
    int64_t above = 0;
    int64_t below = 0;
    void Add(uint32_t a, uint32_t b) {
        shared += std::popcount(a & b);
        above += std::popcount(a);
        below += std::popcount(b);
    }
    [[nodiscard]] double Value() const {
        const int64_t fewer = std::min(above, below);
        return fewer == 0 ? 0.0 : static_cast<double>(shared) / static_cast<double>(fewer);
    }
};

// Runs of set pixels in a row of `width` pixels.
int32_t Runs(uint32_t row, int32_t width) {
    const uint32_t all = width >= 32 ? ~0u : (1u << width) - 1;
    // A run starts at a set pixel whose left neighbour (the next higher bit) is clear.
    return std::popcount(row & ~(row >> 1) & all);
}

// Whether a byte column of the glyph holds a C string: four lowercase ASCII letters or more,
// three of them different, and the zero that ends it. Records of names (a program's option
// tables) hold one in most cells; a font's stems seldom give a cell such bytes.
bool HoldsWord(std::span<const uint8_t> glyph, std::size_t columns, std::size_t columnStride,
               std::size_t rowStride, std::size_t rows) {
    constexpr int32_t kLetters = 4;
    constexpr int32_t kDifferent = 3;
    for (std::size_t column = 0; column < columns; ++column) {
        int32_t letters = 0;
        uint32_t seen = 0; // the letters in the run, a bit each
        for (std::size_t y = 0; y < rows; ++y) {
            const uint8_t b = glyph[column * columnStride + y * rowStride];
            if (b >= 'a' && b <= 'z') {
                ++letters;
                seen |= 1U << (b - 'a');
                continue;
            }
            if (b == 0 && letters >= kLetters && std::popcount(seen) >= kDifferent) {
                return true;
            }
            letters = 0;
            seen = 0;
        }
    }
    return false;
}

// Whether the glyph's bytes read as text: every one zero or printable ASCII, four of them or
// more letters, digits or spaces, three of those different. Records of names or messages as long
// as the cells hold such bytes in half their cells and more; a font's rows make them in a
// quarter of its glyphs at most (X11's clR6x13), in a tenth as a rule.
enum class TextByte : uint8_t { Zero, Sign, Word, Other };

constexpr std::array<TextByte, 256> kTextBytes = [] {
    std::array<TextByte, 256> kinds{};
    for (std::size_t b = 0; b < kinds.size(); ++b) {
        const bool word =
            (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == ' ';
        kinds[b] = b == 0                ? TextByte::Zero
                   : word                ? TextByte::Word
                   : b > ' ' && b <= '~' ? TextByte::Sign
                                         : TextByte::Other;
    }
    return kinds;
}();

bool ReadsAsText(std::span<const uint8_t> glyph) {
    constexpr int32_t kWords = 4;
    constexpr int32_t kDifferent = 3;
    int32_t words = 0;
    std::array<uint8_t, kDifferent> seen{};
    int32_t different = 0;
    for (const uint8_t b : glyph) {
        const TextByte kind = kTextBytes[b];
        if (kind == TextByte::Other) {
            return false;
        }
        if (kind != TextByte::Word) {
            continue;
        }
        ++words;
        if (different < kDifferent &&
            std::find(seen.begin(), seen.begin() + different, b) == seen.begin() + different) {
            seen[static_cast<std::size_t>(different++)] = b;
        }
    }
    return words >= kWords && different >= kDifferent;
}

double Entropy(double p) {
    if (p <= 0 || p >= 1) {
        return 0;
    }
    return -p * std::log2(p) - (1 - p) * std::log2(1 - p);
}

// The mutual information between a pixel's place and its value, less the bias of estimating it
// from `count` glyphs (about one bit per place over 2 n ln 2).
double Structure(const std::vector<int32_t>& setAt, int64_t count) {
    if (count == 0 || setAt.empty()) {
        return 0;
    }
    // A place is set in 0 to count glyphs: the entropies of those few shares, worked out once.
    std::vector<double> entropyOf(static_cast<std::size_t>(count) + 1);
    for (int64_t k = 0; k <= count; ++k) {
        entropyOf[static_cast<std::size_t>(k)] =
            Entropy(static_cast<double>(k) / static_cast<double>(count));
    }
    int64_t total = 0;
    double each = 0;
    for (const int32_t set : setAt) {
        total += set;
        each += entropyOf[static_cast<std::size_t>(set)];
    }
    const double places = static_cast<double>(setAt.size());
    const double all = Entropy(static_cast<double>(total) / (places * static_cast<double>(count)));
    const double bias = 1.0 / (2.0 * static_cast<double>(count) * std::log(2.0));
    return all - each / places - bias;
}

// A last byte column inked this little beside the others is the blank right of narrow glyphs.
constexpr double kLettersLastColumn = 0.1;

// Strokes crossing between byte columns about half as often as inside bytes: glyphs wider than
// a byte, not pictures read in cells.
constexpr double kCrossingSeams = 0.5;

double Emptiest(std::span<const int64_t> counts) {
    const int64_t total = std::accumulate(counts.begin(), counts.end(), int64_t{0});
    if (total == 0) {
        return 1;
    }
    const double mean = static_cast<double>(total) / static_cast<double>(counts.size());
    return static_cast<double>(*std::min_element(counts.begin(), counts.end())) / mean;
}

// The share of rows inked at least a quarter as much as the average one.
double InkedShare(const std::vector<int64_t>& inRow) {
    const int64_t total = std::accumulate(inRow.begin(), inRow.end(), int64_t{0});
    if (total == 0) {
        return 1;
    }
    const auto rows = static_cast<int64_t>(inRow.size());
    int64_t inked = 0;
    for (const int64_t c : inRow) {
        inked += 4 * c * rows >= total ? 1 : 0;
    }
    return static_cast<double>(inked) / static_cast<double>(rows);
}

// How much the ink per row differs from the ink `lag` rows further down, beside the ink.
double RowChange(const std::vector<int64_t>& inRow, int32_t lag) {
    const std::size_t rows = inRow.size();
    const auto apart = static_cast<std::size_t>(lag);
    int64_t total = 0;
    int64_t change = 0;
    for (std::size_t y = 0; y < rows; ++y) {
        total += inRow[y];
        if (y + apart < rows) {
            change += std::abs(inRow[y] - inRow[y + apart]);
        }
    }
    if (total == 0 || apart >= rows) {
        return 0;
    }
    return static_cast<double>(change) * static_cast<double>(rows) /
           (static_cast<double>(total) * static_cast<double>(rows - apart));
}

// The weakest join between two well inked rows, or 0 for a nearly blank row between inked ones.
double WeakestJoin(const std::vector<Join>& joins, const std::vector<int64_t>& inRow) {
    const auto rows = static_cast<int32_t>(inRow.size());
    int64_t total = 0;
    for (const int64_t c : inRow) {
        total += c;
    }
    if (total == 0) {
        return 1;
    }
    const double mean = static_cast<double>(total) / rows;
    auto share = [&](int32_t y) {
        return static_cast<double>(inRow[static_cast<std::size_t>(y)]) / mean;
    };
    // The ink of rows [from, to).
    auto inkOf = [&inRow](int32_t from, int32_t to) {
        int64_t ink = 0;
        for (int32_t y = from; y < to; ++y) {
            ink += inRow[static_cast<std::size_t>(y)];
        }
        return ink;
    };
    double weakest = 1;
    double highestAbove = 0;
    for (int32_t y = 0; y + 1 < rows; ++y) {
        highestAbove = std::max(highestAbove, share(y));
        // Only joins where a cell of glyphs stacked two or three high has its seams: in the top
        // and bottom thirds, accents and descenders meet the letters as weakly.
        const bool seamRow = y + 1 >= rows / 3 && y + 1 <= rows - rows / 3;
        if (seamRow && share(y) >= 0.25 && share(y + 1) >= 0.25) {
            weakest = std::min(weakest, joins[static_cast<std::size_t>(y)].Value());
        }
        if (y > 0 && share(y) < 0.1 && highestAbove >= 0.5) {
            double highestBelow = 0;
            for (int32_t z = y + 1; z < rows; ++z) {
                highestBelow = std::max(highestBelow, share(z));
            }
            // Glyphs stacked ink the rows on both sides of the gap alike, as far as the nearer
            // end of the cell; accents over letters (or a descender's tail) ink their side far
            // less than the letters do theirs.
            const int32_t reach = std::min(y, rows - 1 - y);
            const int64_t above = inkOf(y - reach, y);
            const int64_t below = inkOf(y + 1, y + 1 + reach);
            if (highestBelow >= 0.5 && 2 * std::min(above, below) >= std::max(above, below)) {
                return 0;
            }
        }
    }
    return weakest;
}

// Per byte place (column by column), the value most glyphs hold there and its lead over the
// others, by majority vote (Boyer and Moore): only a value in most glyphs matters. A byte that
// is part of a stroke running on into the byte beside it (a solid 0xFF, a headline over
// Devanagari letters, a box line) votes as 0, for no field: a record's field (a flag, a count)
// keeps its value from record to record, while no row of a letter is shared by most glyphs
// unless it is such a stroke.
class FieldVote {
public:
    void Add(const uint32_t (&rowMasks)[64], int32_t rows, int32_t columns) {
        ++glyphs_;
        for (int32_t y = 0; y < rows; ++y) {
            const uint32_t mask = rowMasks[y];
            // A pixel and the one right of it set across the seam between two bytes.
            const uint32_t seams = mask & (mask << 1) & 0x01010100U;
            for (int32_t c = 0; c < columns; ++c) {
                const int32_t shift = 8 * (columns - 1 - c);
                auto value = static_cast<uint8_t>(mask >> shift);
                // The seam with the byte to the right is at bit `shift`, with the one to the
                // left at bit `shift + 8`.
                const bool runsOn = value == 0xFF || ((seams >> shift) & 1U) != 0 ||
                                    (c > 0 && ((seams >> (shift + 8)) & 1U) != 0);
                value = runsOn ? 0 : value;
                const std::size_t p =
                    static_cast<std::size_t>(c) * kRowsAPlace + static_cast<std::size_t>(y);
                if (lead_[p] == 0) {
                    leader_[p] = value;
                }
                lead_[p] += value == leader_[p] ? 1 : -1;
            }
        }
    }
    // The largest lead of a field's value, as a share of the glyphs voting.
    [[nodiscard]] double Lead() const {
        int64_t most = 0;
        for (std::size_t p = 0; p < leader_.size(); ++p) {
            if (leader_[p] != 0) {
                most = std::max(most, lead_[p]);
            }
        }
        return glyphs_ == 0 ? 0 : static_cast<double>(most) / static_cast<double>(glyphs_);
    }

private:
    // Places by byte column and row, 64 rows apart.
    static constexpr std::size_t kRowsAPlace = 64;
    static constexpr std::size_t kPlaces = 4 * kRowsAPlace;
    std::array<uint8_t, kPlaces> leader_{};
    std::array<int64_t, kPlaces> lead_{};
    int64_t glyphs_ = 0;
};

} // namespace

ZEMLO_COUNTS_BITS TableMetrics MeasureTable(std::span<const uint8_t> bytes,
                                            const GlyphLayout& layout, int64_t first, int64_t count,
                                            Fields fields) {
    const int32_t rows = layout.Height();
    const int32_t width = layout.Width();
    const auto size = static_cast<std::size_t>(layout.ByteCount());
    TableMetrics metrics;
    metrics.glyphs = count;
    Ratio vertical;
    Ratio slanted;
    std::vector<Join> joins(static_cast<std::size_t>(rows));
    Ratio across;
    Ratio neighbour;
    Ratio seam;
    Ratio columnJoin;
    std::array<int64_t, 2> inkByParity{}; // set pixels in the even and the odd cells
    Ratio inside;
    std::array<int64_t, 2> wrapping{}; // down the first byte column, down the last
    // The same with the glyph before a row lower or higher (every other glyph: records slide
    // in every one).
    Ratio driftUp;
    Ratio driftDown;
    Ratio sideways;
    // Across and sideways between two letters, box-drawing glyphs left out: their lines run on
    // into the next cell by design.
    Ratio acrossLetters;
    Ratio sidewaysLetters;
    int64_t runs = 0;
    int64_t inkedRows = 0;
    int64_t distinct = 0;
    int64_t stripes = 0;
    int64_t banded = 0;
    int64_t sideBySide = 0;
    int64_t thin = 0;
    int64_t words = 0;
    int64_t text = 0;
    std::vector<int32_t> setAt(size * 8, 0);
    std::vector<int64_t> inColumn(static_cast<std::size_t>(width), 0);
    std::vector<int64_t> inRow(static_cast<std::size_t>(rows), 0);
    // The same in box-drawing glyphs (a line across the cell or down it), which leave no column
    // or row blank.
    std::vector<int64_t> boxInColumn(static_cast<std::size_t>(width), 0);
    std::vector<int64_t> boxInRow(static_cast<std::size_t>(rows), 0);
    int64_t boxes = 0;
    // Box-drawing glyphs stand together in a code page; strokes that happen to run through a
    // cell, as in a misreading, do not.
    int64_t boxesAfterBoxes = 0;
    bool previousBox = false;
    const uint32_t fullRow = width >= 32 ? ~0u : (1u << width) - 1;
    // Horizontal pairs (bit b with bit b + 1): inside a byte, or across the seam between byte
    // columns (b = 7, 15, 23).
    const uint32_t pairMask = width >= 33 ? ~0u : (1u << (width - 1)) - 1;
    const uint32_t seamMask = 0x00808080u & pairMask;
    const uint32_t insideMask = pairMask & ~seamMask;
    // The last few glyphs' rows: records of a data structure repeat every one to four cells.
    constexpr int64_t kLags = 4;
    std::array<std::array<uint32_t, 64>, kLags> recent{};
    std::array<Ratio, kLags> repeats{};
    uint32_t previous[64] = {};
    bool havePrevious = false;
    // Where a row's bytes sit, as in the layout's ByteIndex, without a call per byte.
    const auto byteColumns = static_cast<std::size_t>(layout.ByteColumns());
    const std::size_t columnStride = layout.IsSub() ? 1 : static_cast<std::size_t>(rows);
    const std::size_t rowStride = layout.IsSub() ? 2 : 1;
    bool previousInked = false;
    FieldVote vote;
    for (int64_t g = 0; g < count; ++g) {
        const std::span<const uint8_t> glyph =
            bytes.subspan(static_cast<std::size_t>(first + g * static_cast<int64_t>(size)), size);
        for (std::size_t i = 0; i < size; ++i) {
            for (unsigned b = glyph[i]; b != 0; b &= b - 1) {
                ++setAt[i * 8 + static_cast<std::size_t>(std::countr_zero(b))];
            }
        }
        uint32_t current[64] = {};
        int32_t firstInked = 0;
        bool inked = false;
        for (int32_t y = 0; y < rows; ++y) {
            uint32_t mask = 0;
            for (std::size_t column = 0; column < byteColumns; ++column) {
                mask = (mask << 8) |
                       glyph[column * columnStride + static_cast<std::size_t>(y) * rowStride];
            }
            current[y] = mask;
            inked = inked || mask != 0;
        }
        // A byte column's last row against the next one's first, which Ord stores after it.
        for (std::size_t c = 0; c + 1 < byteColumns && !layout.IsSub(); ++c) {
            const auto shift = static_cast<uint32_t>(8 * (byteColumns - 1 - c));
            columnJoin.Add((current[rows - 1] >> shift) & 0xFFU,
                           (current[0] >> (shift - 8)) & 0xFFU);
        }
        if (inked && fields == Fields::Vote) {
            vote.Add(current, rows, static_cast<int32_t>(byteColumns));
        }
        // Every inked row the same, over half the cell or more: a stripe.
        int32_t stripeRows = 0;
        bool stripe = true;
        for (int32_t y = 0; y < rows && stripe; ++y) {
            if (current[y] != 0) {
                stripe = stripeRows == 0 || current[y] == current[firstInked];
                firstInked = stripeRows == 0 ? y : firstInked;
                ++stripeRows;
            }
        }
        stripes += stripe && 2 * stripeRows >= rows ? 1 : 0;
        int32_t bands = 0;
        for (int32_t y = 0; y < rows; ++y) {
            bands += current[y] != 0 && (y == 0 || current[y - 1] == 0) ? 1 : 0;
        }
        banded += bands >= kManyBands ? 1 : 0;
        uint32_t columnsInked = 0;
        uint32_t columnsDown = fullRow;
        bool lineAcross = false;
        for (int32_t y = 0; y < rows; ++y) {
            columnsInked |= current[y];
            columnsDown &= current[y];
            lineAcross = lineAcross || current[y] == fullRow;
        }
        thin += columnsInked != 0 && std::popcount(columnsInked) <= 2 ? 1 : 0;
        if (byteColumns >= 2 && !layout.IsSub()) {
            const auto half = static_cast<uint32_t>(width / 2);
            const bool bothHalves =
                (columnsInked >> half) != 0 && (columnsInked & ((1U << half) - 1)) != 0;
            const bool gap =
                ((columnsInked >> half) & 1U) == 0 || ((columnsInked >> (half - 1)) & 1U) == 0;
            sideBySide += bothHalves && gap ? 1 : 0;
        }
        const bool box = lineAcross || (rows >= 12 && columnsDown != 0);
        boxes += box ? 1 : 0;
        boxesAfterBoxes += box && previousBox ? 1 : 0;
        const bool besideBox = box || previousBox;
        previousBox = box;
        if (box) {
            for (int32_t y = 0; y < rows; ++y) {
                boxInRow[static_cast<std::size_t>(y)] += std::popcount(current[y]);
                for (uint32_t r = current[y]; r != 0; r &= r - 1) {
                    ++boxInColumn[static_cast<std::size_t>(width - 1 - std::countr_zero(r))];
                }
            }
        }
        bool same = true;
        for (int32_t y = 0; y < rows; ++y) {
            const uint32_t row = current[y];
            if (y + 1 < rows) {
                const uint32_t below = current[y + 1];
                vertical.Add(row, below);
                slanted.shared += std::popcount(row & (below | (below << 1) | (below >> 1))) +
                                  std::popcount(below & (row | (row << 1) | (row >> 1)));
                slanted.either += std::popcount(row) + std::popcount(below);
                joins[static_cast<std::size_t>(y)].Add(row, current[y + 1]);
            }
            if (havePrevious) {
                neighbour.Add(row, previous[y]);
                same = same && row == previous[y];
                if (y + 1 < rows && g % 2 == 1 && fields == Fields::Vote) {
                    driftUp.Add(row, previous[y + 1]);
                    driftDown.Add(current[y + 1], previous[y]);
                }
            }
            inRow[static_cast<std::size_t>(y)] += std::popcount(row);
            inkByParity[static_cast<std::size_t>(g % 2)] += std::popcount(row);
            for (uint32_t r = row; r != 0; r &= r - 1) {
                ++inColumn[static_cast<std::size_t>(width - 1 - std::countr_zero(r))];
            }
            if (row != 0) {
                ++inkedRows;
                runs += Runs(row, width);
            }
            // Horizontal pairs: inside a byte, and across the seam between byte columns.
            const uint32_t pairs = row & (row >> 1);
            const uint32_t either = row | (row >> 1);
            seam.shared += std::popcount(pairs & seamMask);
            seam.either += std::popcount(either & seamMask);
            inside.shared += std::popcount(pairs & insideMask);
            inside.either += std::popcount(either & insideMask);
        }
        for (int64_t lag = 1; lag <= kLags && lag <= g; ++lag) {
            const auto& earlier = recent[static_cast<std::size_t>((g - lag) % kLags)];
            for (int32_t y = 0; y < rows; ++y) {
                repeats[static_cast<std::size_t>(lag - 1)].Add(
                    current[y], earlier[static_cast<std::size_t>(y)]);
            }
        }
        std::copy(current, current + rows, recent[static_cast<std::size_t>(g % kLags)].begin());
        if (havePrevious) {
            across.Add(previous[rows - 1], current[0]);
            Ratio side;
            for (int32_t y = 0; y < rows; ++y) {
                const bool last = (previous[y] & 1) != 0;
                const bool first = (current[y] >> (width - 1)) != 0;
                side.shared += last && first ? 1 : 0;
                side.either += last || first ? 1 : 0;
            }
            sideways.shared += side.shared;
            sideways.either += side.either;
            if (!besideBox) {
                acrossLetters.Add(previous[rows - 1], current[0]);
                sidewaysLetters.shared += side.shared;
                sidewaysLetters.either += side.either;
            }
        }
        // Between a byte's last pixel and the next stored byte's first: in Ord down the first
        // byte column, whose first pixel is the glyph's left edge, and down the last, whose last
        // pixel is its right edge (fonts leave one edge or the other for spacing, and with
        // glyphs 16 pixels wide and more the other edge is inside the letters); in Sub from a
        // row's right half to the next row's left half (a row's own halves meet at the seam
        // counted above).
        const auto wrapsIn = [&](std::size_t from, std::size_t step, std::size_t end) {
            for (std::size_t i = from; i + 1 < end; i += step) {
                if ((glyph[i] & 1) != 0 && (glyph[i + 1] & 0x80) != 0) {
                    return true;
                }
            }
            return false;
        };
        if (layout.IsSub()) {
            wrapping[0] += wrapsIn(1, 2, size) ? 1 : 0;
            wrapping[1] = wrapping[0];
        } else {
            const auto height = static_cast<std::size_t>(rows);
            const std::size_t last = size - height;
            wrapping[0] += wrapsIn(0, 1, height) ? 1 : 0;
            wrapping[1] += wrapsIn(last, 1, size) ? 1 : 0;
        }
        if (inked) {
            ++metrics.inked;
            words += HoldsWord(glyph, byteColumns, columnStride, rowStride,
                               static_cast<std::size_t>(rows))
                         ? 1
                         : 0;
            text += fields == Fields::Vote && ReadsAsText(glyph) ? 1 : 0;
            if (!(havePrevious && previousInked && same)) {
                ++distinct;
            }
        }
        std::copy(current, current + rows, previous);
        havePrevious = true;
        previousInked = inked;
    }
    metrics.vertical = vertical.Value();
    metrics.slanted = slanted.Value();
    metrics.across = across.Value();
    metrics.neighbour = neighbour.Value();
    metrics.drift = std::max(driftUp.Value(), driftDown.Value());
    for (const Ratio& repeat : repeats) {
        metrics.repeat = std::max(metrics.repeat, repeat.Value());
    }
    const double in = inside.Value();
    if (layout.ByteColumns() > 1) {
        metrics.seam = in <= 0 ? 0 : std::min(1.0, seam.Value() / in);
    }
    metrics.wrap = metrics.inked == 0 ? 1
                                      : static_cast<double>(std::min(wrapping[0], wrapping[1])) /
                                            static_cast<double>(metrics.inked);
    const auto beside = [in](const Ratio& edges) {
        return in <= 0 ? 1 : std::min(1.0, edges.Value() / in);
    };
    metrics.sideways = beside(sideways);
    metrics.structure = Structure(setAt, count);
    metrics.emptiestColumn = Emptiest(inColumn);
    metrics.fullestColumn =
        inkedRows == 0 ? 0
                       : static_cast<double>(*std::max_element(inColumn.begin(), inColumn.end())) /
                             static_cast<double>(inkedRows);
    metrics.emptiestRow = Emptiest(inRow);
    metrics.inkedRowShare = InkedShare(inRow);
    metrics.weakestJoin = WeakestJoin(joins, inRow);
    metrics.rowChange = RowChange(inRow, 1);
    for (int32_t lag = 2; lag <= 4 && 2 * lag <= rows; ++lag) {
        metrics.periodicRowChange = std::min(metrics.periodicRowChange, RowChange(inRow, lag));
    }
    const int32_t columns = layout.ByteColumns();
    if (columns > 1) {
        int64_t last = 0;
        int64_t others = 0;
        int64_t first = 0;
        for (int32_t x = 0; x < width; ++x) {
            (x >= width - 8 ? last : others) += inColumn[static_cast<std::size_t>(x)];
            first += x < 8 ? inColumn[static_cast<std::size_t>(x)] : 0;
        }
        metrics.lastColumnShare =
            others == 0 ? 1.0
                        : static_cast<double>(last) * (columns - 1) / static_cast<double>(others);
        const int64_t rest = others + last - first;
        metrics.firstColumnShare =
            rest == 0 ? 1.0
                      : static_cast<double>(first) * (columns - 1) / static_cast<double>(rest);
    }
    // Box-drawing glyphs set aside: a third of the glyphs at most, most of them together, and
    // in cells wider than a byte only where the glyphs' strokes cross the seams or leave the last
    // column blank (a column of glyphs twice as tall, read as two columns, has lines down both).
    metrics.emptiestLetterColumn = metrics.emptiestColumn;
    metrics.emptiestLetterRow = metrics.emptiestRow;
    const bool ownColumns = columns == 1 || metrics.seam >= kCrossingSeams ||
                            metrics.lastColumnShare <= kLettersLastColumn;
    if (boxes > 0 && 3 * boxes <= metrics.inked && metrics.inked - boxes >= 32 &&
        (boxes <= kFewBoxes || 3 * boxesAfterBoxes >= boxes) && ownColumns) {
        const auto letters = [](const std::vector<int64_t>& all, const std::vector<int64_t>& box) {
            std::vector<int64_t> rest(all.size());
            std::transform(all.begin(), all.end(), box.begin(), rest.begin(), std::minus<>());
            return rest;
        };
        metrics.emptiestLetterColumn = Emptiest(letters(inColumn, boxInColumn));
        metrics.emptiestLetterRow = Emptiest(letters(inRow, boxInRow));
        // A run of box drawing only, not the odd cell that inks a row across (a 0xFF byte in
        // code the table grew into).
        if (boxes > kFewBoxes && 3 * boxesAfterBoxes >= boxes) {
            metrics.across = acrossLetters.Value();
            metrics.sideways = beside(sidewaysLetters);
        }
    }
    metrics.runsPerRow =
        inkedRows == 0 ? 0 : static_cast<double>(runs) / static_cast<double>(inkedRows);
    metrics.distinct =
        metrics.inked == 0 ? 0 : static_cast<double>(distinct) / static_cast<double>(metrics.inked);
    metrics.stripes =
        metrics.inked == 0 ? 0 : static_cast<double>(stripes) / static_cast<double>(metrics.inked);
    metrics.thin =
        metrics.inked == 0 ? 0 : static_cast<double>(thin) / static_cast<double>(metrics.inked);
    metrics.banded =
        metrics.inked == 0 ? 0 : static_cast<double>(banded) / static_cast<double>(metrics.inked);
    metrics.sideBySide = metrics.inked == 0
                             ? 0
                             : static_cast<double>(sideBySide) / static_cast<double>(metrics.inked);
    metrics.words =
        metrics.inked == 0 ? 0 : static_cast<double>(words) / static_cast<double>(metrics.inked);
    metrics.text =
        metrics.inked == 0 ? 0 : static_cast<double>(text) / static_cast<double>(metrics.inked);
    metrics.commonestByte = vote.Lead();
    metrics.columnJoin = columnJoin.Value();
    const int64_t moreInk = std::max(inkByParity[0], inkByParity[1]);
    metrics.parityInk = moreInk == 0
                            ? 1
                            : static_cast<double>(std::min(inkByParity[0], inkByParity[1])) /
                                  static_cast<double>(moreInk);
    return metrics;
}

namespace {

// Each bit of a byte moved to the lowest bit of its own byte of a word: summing these counts
// eight bit places at once, up to 255 bytes a lane.
constexpr std::array<uint64_t, 256> kSpread = [] {
    std::array<uint64_t, 256> spread{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            spread[v] |= static_cast<uint64_t>((v >> bit) & 1U) << (8 * bit);
        }
    }
    return spread;
}();

} // namespace

namespace {

// Set bits per byte column and bit (Ord stores a byte column's bytes together, Sub alternates
// them), and per row, over some glyphs.
struct BitCounts {
    std::array<std::array<int64_t, 8>, 4> bits{};
    std::array<int64_t, GlyphLayout::kMaxOrdRows> inRow{};

    void Add(const BitCounts& other) {
        for (std::size_t c = 0; c < 4; ++c) {
            for (std::size_t bit = 0; bit < 8; ++bit) {
                bits[c][bit] += other.bits[c][bit];
            }
        }
        for (std::size_t y = 0; y < inRow.size(); ++y) {
            inRow[y] += other.inRow[y];
        }
    }

    [[nodiscard]] Blankest Emptiest(const GlyphLayout& layout) const {
        std::array<int64_t, 32> inColumn{};
        for (int32_t c = 0; c < layout.ByteColumns(); ++c) {
            for (int32_t bit = 0; bit < 8; ++bit) {
                inColumn[static_cast<std::size_t>(8 * c + 7 - bit)] =
                    bits[static_cast<std::size_t>(c)][static_cast<std::size_t>(bit)];
            }
        }
        return {scan::Emptiest(std::span(inColumn).first(static_cast<std::size_t>(layout.Width()))),
                scan::Emptiest(std::span(inRow).first(static_cast<std::size_t>(layout.Rows())))};
    }
};

void CountBits(std::span<const uint8_t> bytes, const GlyphLayout& layout, int64_t first,
               int64_t count, BitCounts& counts) {
    const auto size = static_cast<std::size_t>(layout.ByteCount());
    const auto rows = static_cast<std::size_t>(layout.Rows());
    for (int64_t g = 0; g < count; ++g) {
        const std::size_t at = static_cast<std::size_t>(first) + static_cast<std::size_t>(g) * size;
        // A glyph adds at most 42 bytes to a column's lanes.
        std::array<uint64_t, 4> lanes{};
        for (std::size_t i = 0; i < size; ++i) {
            const uint64_t spread = kSpread[bytes[at + i]];
            lanes[layout.IsSub() ? i % 2 : i / rows] += spread;
            counts.inRow[layout.IsSub() ? i / 2 : i % rows] +=
                static_cast<int64_t>((spread * 0x0101010101010101ULL) >> 56);
        }
        for (std::size_t c = 0; c < 4; ++c) {
            for (std::size_t bit = 0; bit < 8; ++bit) {
                counts.bits[c][bit] += static_cast<int64_t>((lanes[c] >> (8 * bit)) & 0xFF);
            }
        }
    }
}

} // namespace

Blankest EmptiestColumnAndRow(std::span<const uint8_t> bytes, const GlyphLayout& layout,
                              int64_t first, int64_t count) {
    BitCounts counts;
    CountBits(bytes, layout, first, count, counts);
    return counts.Emptiest(layout);
}

BlankestInThirds EmptiestColumnAndRowInThirds(std::span<const uint8_t> bytes,
                                              const GlyphLayout& layout, int64_t first,
                                              int64_t count) {
    const int64_t third = count / 3;
    const int64_t size = layout.ByteCount();
    BitCounts head;
    BitCounts middle;
    BitCounts tail;
    CountBits(bytes, layout, first, third, head);
    CountBits(bytes, layout, first + third * size, count - 2 * third, middle);
    CountBits(bytes, layout, first + (count - third) * size, third, tail);
    BitCounts withoutLast = head;
    withoutLast.Add(middle);
    BitCounts withoutFirst = middle;
    withoutFirst.Add(tail);
    BitCounts whole = withoutLast;
    whole.Add(tail);
    return {whole.Emptiest(layout), withoutLast.Emptiest(layout), withoutFirst.Emptiest(layout)};
}

void MeasureFields(std::span<const uint8_t> bytes, const GlyphLayout& layout, int64_t first,
                   int64_t count, TableMetrics& metrics) {
    const auto size = static_cast<std::size_t>(layout.ByteCount());
    const int32_t rows = std::min(layout.Rows(), 64);
    FieldVote vote;
    Ratio up;
    Ratio down;
    uint32_t previous[64] = {};
    int64_t inkedGlyphs = 0;
    int64_t text = 0;
    for (int64_t g = 0; g < count; ++g) {
        const std::span<const uint8_t> glyph =
            bytes.subspan(static_cast<std::size_t>(first + g * static_cast<int64_t>(size)), size);
        uint32_t masks[64] = {};
        bool inked = false;
        for (int32_t y = 0; y < rows; ++y) {
            masks[y] = RowMask(glyph, layout, y);
            inked = inked || masks[y] != 0;
        }
        if (inked) {
            vote.Add(masks, rows, layout.ByteColumns());
            ++inkedGlyphs;
            text += ReadsAsText(glyph) ? 1 : 0;
        }
        // As MeasureTable does: every other glyph against the one before.
        for (int32_t y = 0; y + 1 < rows && g % 2 == 1; ++y) {
            up.Add(masks[y], previous[y + 1]);
            down.Add(masks[y + 1], previous[y]);
        }
        std::copy(masks, masks + rows, previous);
    }
    metrics.commonestByte = vote.Lead();
    metrics.drift = std::max(up.Value(), down.Value());
    metrics.text =
        inkedGlyphs == 0 ? 0 : static_cast<double>(text) / static_cast<double>(inkedGlyphs);
}

namespace {

// Ideographs need 14 rows at least to be legible, and have 2.2 runs of set pixels an inked row
// and more.
constexpr int32_t kIdeographRows = 14;
constexpr double kIdeographRuns = 2.2;

// How much a glyph may repeat of the few before it. Runs of a letter's accented forms, and
// large glyphs drawn from outlines, repeat much; so do the cells of a smooth picture, whose
// strokes, unlike a wide glyph's, hardly cross from one byte column into the next.
double RepeatAllowed(const TableMetrics& m, const GlyphLayout& layout) {
    return layout.ByteColumns() == 1 || m.seam >= kCrossingSeams ? 0.75 : 0.65;
}

// Bold and VGA-style faces of 12 rows and more, drawn for the 9-dot cells of PC hardware (whose
// ninth column is the spacing), ink all 8 columns of their letters: the emptiest one holds 0.3
// to 0.5 of the average column's ink (TerminusBoldVGA 14 and 16). Records of a few bytes read in
// shorter cells ink their emptiest column as much (a program's 8-byte records as 8 x 8 cells),
// and faces that short seldom do.
constexpr int32_t kNinthColumnRows = 12;
constexpr double kNinthColumnSpacing = 0.45;

double NoSpacingLetterColumn(const GlyphLayout& layout) {
    return layout.Rows() >= kNinthColumnRows ? kNinthColumnSpacing : kNoSpacingColumn;
}

} // namespace

double TableScore(const TableMetrics& m, const GlyphLayout& layout) {
    if (m.glyphs < 16 || m.inked < 8) {
        return 0;
    }
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    // Whether these are glyphs at all:
    // a spacing column nearly blank in every glyph, rows above or below the letters too; glyphs
    // that fill the cell's width keep a blank row (their box drawing aside, whose lines cross
    // every row), strokes running down, and stop at the cell's edges, and each is most like the
    // one before (halves of wider glyphs, read as glyphs, are most like the half two cells
    // before; two glyphs stacked in a cell run on across the cell);
    const double filled = clamp((kFilledCellRow - m.emptiestLetterRow) / 0.05) *
                          clamp((m.vertical - 0.35) / 0.1) * clamp((0.85 - m.sideways) / 0.15) *
                          clamp((1.0 - m.across / (m.vertical + 0.05)) / 0.3) *
                          (m.repeat > 0 ? clamp((m.neighbour / m.repeat - 0.6) / 0.2) : 1.0);
    // Ideographs are dense with strokes (2.2 runs a row and more) that cross the byte columns
    // inside cells two bytes wide and more, and share much of their shapes (radicals).
    const double ideographs = layout.ByteColumns() >= 2 && layout.Rows() >= kIdeographRows
                                  ? clamp((m.runsPerRow - kIdeographRuns) / 0.2) *
                                        clamp((m.seam - 0.9) / 0.05) *
                                        clamp((m.structure - 0.06) / 0.02)
                                  : 0.0;
    // Ideographs in their own cells leave the cell's last column blank for spacing, where a
    // picture's bytes or code ink every column; they ink every row too, no margin above or
    // below. Not in Sub's cells: there, the bytes of large programs and data (ICU's, LLVM's)
    // read with the last column blank as often.
    const double spacedIdeographs =
        !layout.IsSub() && layout.ByteColumns() >= 2 && layout.Rows() >= kIdeographRows
            ? clamp((m.runsPerRow - kIdeographRuns) / 0.2) * clamp((m.seam - 0.9) / 0.05) *
                  clamp((0.05 - m.emptiestColumn) / 0.05)
            : 0.0;
    // They fill the cell's width, no column left blank for spacing;
    const double spacing =
        std::max({clamp((NoSpacingLetterColumn(layout) - m.emptiestLetterColumn) / 0.2),
                  filled * clamp((kFilledCellColumn - m.emptiestColumn) / 0.1), ideographs});
    const double margin = std::max(clamp((0.6 - m.emptiestLetterRow) / 0.25), spacedIdeographs);
    // a picture or code stored byte after byte runs on from one byte into the next;
    const double wrap = clamp((0.9 - m.wrap) / 0.4);
    // strokes run down a glyph (straight, or slanting a pixel a row), in few runs a row, where
    // scattered bits do not;
    const double strokes =
        std::max(clamp((m.vertical - 0.12) / 0.1), clamp((m.slanted - 0.5) / 0.1));
    // but ideographs take up to 3.4 runs a row (two glyphs side by side read as one take as
    // many, but read half as wide they read as glyphs, and so are read again);
    const double simple =
        clamp((2.6 + 0.8 * std::max(ideographs, spacedIdeographs) - m.runsPerRow) / 0.8);
    // glyphs share margins and stems, and still differ from one to the next, where the records
    // of a data structure repeat.
    const double structure = clamp((m.structure - 0.02) / 0.04);
    const double differ = clamp((RepeatAllowed(m, layout) - m.repeat) / 0.15);
    const double distinct = clamp((m.distinct - 0.4) / 0.3);
    const double inked = clamp(static_cast<double>(m.inked) / static_cast<double>(m.glyphs) / 0.6);
    // every other cell nearly blank is the right half of glyphs narrower than twice the cell;
    const double paired = clamp((m.parityInk - 0.15) / 0.15);
    // rows whose ink repeats every few rows, unlike letters, are records of 2 to 4 bytes
    // (character-set tables of code points, say);
    const double change = m.rowChange > 0 ? m.periodicRowChange / m.rowChange : 1.0;
    const double records = std::max(clamp((change - 0.2) / 0.2),
                                    clamp((0.4 - (m.rowChange - m.periodicRowChange)) / 0.15));
    // text read as glyphs inks the columns of the bits that every letter's code sets;
    const double text = clamp((0.97 - m.fullestColumn) / 0.07);
    // a table of byte values, each repeated down a cell, reads as vertical bars;
    const double bars = clamp((0.6 - m.stripes) / 0.2);
    // and a table of small numbers or flags, each glyph's ink within a column or two;
    const double wide = clamp((0.6 - m.thin) / 0.2);
    // and records whose small numbers ink a few rows at the end of every cell;
    const double tall = clamp((m.inkedRowShare - 0.3) / 0.1);
    // and records whose fields stand at the same rows of every cell, blank rows between them;
    const double bands = layout.Rows() >= kBandedRows ? clamp((0.3 - m.banded) / 0.1) : 1.0;
    // and two glyphs side by side ink both halves of the cell with a blank column between.
    const double pair = clamp((0.4 - m.sideBySide) / 0.15);
    // records of a data structure keep a field's value, where glyphs share no row that widely;
    const double fields = clamp((0.7 - m.commonestByte) / 0.1);
    // and records of names hold a C string in half their cells or more (a font, in under a
    // tenth: in 16 glyphs in a row, under half).
    const double names = clamp((0.55 - m.words) / 0.15);
    // and records of text as long as the cells read as text in half their cells;
    const double messages = clamp((0.45 - m.text) / 0.1);
    // and records a byte longer or shorter than the cells slide a row from one cell to the next,
    // and records twice as long as the cells are most like the cell two before (glyphs, most
    // like the one before or nearly: at least 0.6 as much in Debian's fonts).
    const double slides = m.neighbour > 0 ? clamp((1.3 - m.drift / m.neighbour) / 0.2) : 1.0;
    const double alternate = m.repeat > 0 ? clamp((m.neighbour / m.repeat - 0.3) / 0.2) : 1.0;
    const double glyphs = spacing * margin * wrap * strokes * simple * structure * differ *
                          distinct * inked * records * text * bars * fields * paired * wide * tall *
                          bands * pair * names * messages * slides * alternate;
    // Whether the cells are the glyphs' own: strokes stop between cells, and nowhere inside one
    // (as they would with two glyphs stacked in a cell).
    const double breaks = clamp(1.0 - m.across / (m.vertical + 0.05));
    const double whole = clamp(m.weakestJoin / (0.8 * m.vertical + 0.01));
    // Strokes cross the seams between byte columns, or the last column is the blank right of
    // narrow glyphs; two glyphs side by side do neither.
    const double columns =
        layout.ByteColumns() == 1
            ? 1.0
            : std::max(clamp(m.seam / 0.5), clamp((0.3 - m.lastColumnShare) / 0.15));
    // Each cell a glyph of its own: strokes do not run on into the next cell.
    const double alone = clamp(1.0 - m.sideways / 0.4);
    // A byte column's strokes do not run on into the next column's top: where they do, each
    // "column" is the lower half of the one before, a glyph of twice the height read in two.
    const double halves = clamp(1.0 - m.columnJoin / (m.vertical + 0.01));
    // Stacked glyphs take a quarter off, no more: accents stand apart from their letters as a
    // stacked glyph does from the one above, and a table read two or three glyphs a cell is
    // read again at the shorter height before it is reported.
    return glyphs * (0.25 + 0.25 * breaks + 0.25 * columns * halves + 0.25 * alone) *
           (0.75 + 0.25 * whole);
}

} // namespace zemlo::scan
