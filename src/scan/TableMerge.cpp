#include "scan/TableMerge.h"

// Std
#include <algorithm>
#include <tuple>

namespace zemlo::scan {

namespace {

// Glyphs that may stand between two parts of one table read at different rows: a run of
// box-drawing glyphs, which fill their cells, breaks a table's growth, and the 8-bit code pages
// hold 48 of them.
constexpr int64_t kJoinGap = 64;
// Between two parts of one table at one boundary, up to a half code page of another script's
// letters that read as no font on their own: VGA 8's Arabic forms join their neighbours across
// the cell's edges, and a run of them in Debian's Arabic-VGA8 reads as none for nearly a hundred
// cells. Two tables this near each other at one boundary are rare; parts at different rows keep
// the nearer bound.
constexpr int64_t kSamePhaseGap = 128;

auto LayoutKey(const GlyphLayout& layout) {
    return std::make_tuple(layout.IsSub(), layout.ByteColumns(), layout.Rows());
}

int64_t Phase(const FoundFont& font) {
    return font.offset % font.layout.ByteCount();
}

std::vector<FoundFont> JoinParts(std::vector<FoundFont> found) {
    // Every field in the order: the chunks' reports arrive in whatever order the threads end,
    // and the joined score must not depend on it.
    std::sort(found.begin(), found.end(), [](const FoundFont& a, const FoundFont& b) {
        return std::make_tuple(LayoutKey(a.layout), Phase(a), a.offset, a.glyphs, a.score) <
               std::make_tuple(LayoutKey(b.layout), Phase(b), b.offset, b.glyphs, b.score);
    });
    std::vector<FoundFont> joined;
    for (const FoundFont& font : found) {
        if (!joined.empty()) {
            FoundFont& last = joined.back();
            const int64_t size = font.layout.ByteCount();
            if (last.layout == font.layout && Phase(last) == Phase(font) &&
                font.offset <= last.End() + kSamePhaseGap * size) {
                const int64_t end = std::max(last.End(), font.End());
                const double weight = static_cast<double>(last.glyphs + font.glyphs);
                last.score = (last.score * static_cast<double>(last.glyphs) +
                              font.score * static_cast<double>(font.glyphs)) /
                             weight;
                last.glyphs = (end - last.offset) / size;
                continue;
            }
        }
        joined.push_back(font);
    }
    return joined;
}

int64_t Overlap(const FoundFont& a, const FoundFont& b) {
    return std::max<int64_t>(0, std::min(a.End(), b.End()) - std::max(a.offset, b.offset));
}

// How much more often the leading part's cells may cut the other part's strokes than its own
// cells do: a glyph in sixteen (cut so, accents and descenders meet in some).
constexpr double kCutSlack = 1.0 / 16;

// Two parts of one layout a few glyphs apart at different rows: a table whose growth a run of
// odd glyphs broke (combining marks, box drawing), each side grown again from its own glyphs
// and settled on a boundary of its own. One reading of the whole table: the one of the part
// that explains more, carried over the other part's bytes in whole glyphs, where those read in
// its cells cut its strokes hardly more often than its own do. Two tables with a header between
// them read so cut the other's glyphs.
std::vector<FoundFont> JoinAcrossRows(std::vector<FoundFont> kept, const CutShare& cutShare) {
    if (!cutShare) {
        return kept;
    }
    std::vector<FoundFont> joined;
    for (const FoundFont& font : kept) {
        if (!joined.empty()) {
            FoundFont& last = joined.back();
            const int64_t size = font.layout.ByteCount();
            if (last.layout == font.layout && Phase(last) != Phase(font) &&
                font.offset <= last.End() + kJoinGap * size && font.End() > last.End()) {
                const bool lastLeads = last.score * static_cast<double>(last.glyphs) >=
                                       font.score * static_cast<double>(font.glyphs);
                const FoundFont& other = lastLeads ? font : last;
                // The other part's bytes in the leading part's cells.
                FoundFont moved = other;
                const int64_t lead = lastLeads ? last.offset : font.offset;
                const int64_t apart = other.offset - lead;
                moved.offset =
                    lead + (apart >= 0 ? (apart + size - 1) / size : -(-apart / size)) * size;
                moved.glyphs = (other.End() - moved.offset) / size;
                if (moved.glyphs > 1 && cutShare(moved) <= cutShare(other) + kCutSlack) {
                    const double weight = static_cast<double>(last.glyphs + font.glyphs);
                    const double score = (last.score * static_cast<double>(last.glyphs) +
                                          font.score * static_cast<double>(font.glyphs)) /
                                         weight;
                    if (lastLeads) {
                        last.glyphs = (font.End() - last.offset) / size;
                    } else {
                        const int64_t before = (font.offset - last.offset) / size;
                        last.offset = font.offset - before * size;
                        last.glyphs = before + font.glyphs;
                    }
                    last.score = score;
                    continue;
                }
            }
        }
        joined.push_back(font);
    }
    return joined;
}

} // namespace

std::vector<FoundFont> MergeTables(std::vector<FoundFont> found, const CutShare& cutShare) {
    std::vector<FoundFont> parts = JoinParts(std::move(found));
    std::sort(parts.begin(), parts.end(), [](const FoundFont& a, const FoundFont& b) {
        // Equal scores: the larger cell, which the smaller one's reading splits.
        return std::make_tuple(a.score, a.layout.ByteCount(), a.End() - a.offset, -a.offset) >
               std::make_tuple(b.score, b.layout.ByteCount(), b.End() - b.offset, -b.offset);
    });
    std::vector<FoundFont> kept;
    for (const FoundFont& font : parts) {
        const auto claims = [&](const FoundFont& other) {
            const int64_t smaller = std::min(font.End() - font.offset, other.End() - other.offset);
            return Overlap(font, other) * 4 > smaller;
        };
        const auto claimer = std::find_if(kept.begin(), kept.end(), claims);
        if (claimer == kept.end()) {
            kept.push_back(font);
            continue;
        }
        // The same cells a few rows apart: the reading that explains more of the table, as
        // glyphs that stop the growth at the wrong boundary end its table early.
        if (claimer->layout == font.layout &&
            font.score * static_cast<double>(font.glyphs) >
                claimer->score * static_cast<double>(claimer->glyphs) &&
            std::count_if(kept.begin(), kept.end(), claims) == 1) {
            *claimer = font;
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const FoundFont& a, const FoundFont& b) { return a.offset < b.offset; });
    return JoinAcrossRows(std::move(kept), cutShare);
}

} // namespace zemlo::scan
