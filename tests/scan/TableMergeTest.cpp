/*
 * Checks how MergeTables reduces the overlapping or neighbouring parts a scan reports to one
 * report per table. The parameterized test feeds it lists of parts and compares offset, layout and
 * glyph count with the expected ones. The cut-share functions stand in for the measurement on real
 * bytes, deciding from a part's offset alone. A second test runs one set of parts through in every
 * order and also compares the score.
 */
#include "scan/TableMerge.h"

// Std
#include <algorithm>
#include <vector>

// GTest
#include <gtest/gtest.h>

namespace zemlo::scan {
namespace {

// A k8x14 glyph takes 14 bytes, so the cases write offsets as a start plus n * 14; a remainder
// such as + 1 or + 4 puts a part at different rows.
const GlyphLayout k8x14 = GlyphLayout::Ord(1, 14);
const GlyphLayout k16x28 = GlyphLayout::Ord(2, 28);

// As the scan measures it, the share of a part's glyphs whose strokes its cells' boundary cuts:
// none at the rows of the first part of each case (offsets 1000 + 14 n).
double NoneCutAtFirstRows(const FoundFont& part) {
    // 1000 % 14 is 6. A part at 1000 + 130 * 14 = 2820 also leaves 6 and gets 0.0, while one at
    // 2821 leaves 7 and gets 0.02.
    return part.offset % 14 == 1000 % 14 ? 0.0 : 0.02;
}

// Two tables with a header between them: the second read at the first one's rows has a glyph
// in four cut, at its own none.
double CutAtFirstRows(const FoundFont& part) {
    // The reverse of NoneCutAtFirstRows: 1000 gets 0.25, and 1000 + 120 * 14 + 4 = 2684, which
    // leaves 10, gets 0.0.
    return part.offset % 14 == 1000 % 14 ? 0.25 : 0.0;
}

struct MergeCase {
    const char* what;
    std::vector<FoundFont> found;
    // The scores given here are not compared by the test; they only complete the FoundFont.
    std::vector<FoundFont> kept; // in offset order
    // Used by the cases that name no function. One case passes nullptr to merge without any
    // measurement.
    CutShare cutShare = NoneCutAtFirstRows;
};

// googletest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const MergeCase& c, std::ostream* out) {
    *out << c.what;
}

class TableMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(TableMergeTest, KeepsOneReportPerTable) {
    const MergeCase& c = GetParam();
    const std::vector<FoundFont> kept = MergeTables(c.found, c.cutShare);
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(kept.size(), c.kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].offset, c.kept[i].offset) << i;
        EXPECT_EQ(kept[i].layout, c.kept[i].layout) << i;
        EXPECT_EQ(kept[i].glyphs, c.kept[i].glyphs) << i;
    }
}

// A joined report runs from the first part's start to the last part's end: 50 glyphs starting 110
// glyphs on give 110 + 50 = 160. Where the second part's rows win, the start moves onto them: 114
// glyphs before it plus its own 73 give 187, from 1000 instead of 999. The cases also bracket the
// allowed gap. At one boundary, 197 - 101 = 96 glyphs are bridged and 300 - 100 = 200 are not; at
// different rows about 58 are bridged and 200 - 120 = 80 are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableMergeTest,
    ::testing::Values(
        MergeCase{"apart, both kept in offset order",
                  {{50000, k8x14, 100, 0.9}, {1000, k8x14, 100, 0.8}},
                  {{1000, k8x14, 100, 0.8}, {50000, k8x14, 100, 0.9}}},
        MergeCase{"parts at one boundary, a few glyphs apart, joined",
                  {{1000, k8x14, 100, 0.9}, {1000 + 110 * 14, k8x14, 50, 0.9}},
                  {{1000, k8x14, 160, 0.9}}},
        MergeCase{"parts at one boundary with a script's worth of odd glyphs between, joined",
                  {{1000, k8x14, 101, 0.94}, {1000 + 197 * 14, k8x14, 37, 0.87}},
                  {{1000, k8x14, 234, 0.92}}},
        MergeCase{"parts at one boundary further apart than a script's letters: both kept",
                  {{1000, k8x14, 100, 0.9}, {1000 + 300 * 14, k8x14, 50, 0.9}},
                  {{1000, k8x14, 100, 0.9}, {1000 + 300 * 14, k8x14, 50, 0.9}}},
        MergeCase{"parts at different rows as far apart: too far for a run of odd glyphs",
                  {{1000, k8x14, 101, 0.94}, {1000 + 197 * 14 + 1, k8x14, 37, 0.87}},
                  {{1000, k8x14, 101, 0.94}, {1000 + 197 * 14 + 1, k8x14, 37, 0.87}}},
        MergeCase{"the same cells two rows apart: the longer reading, though it scores less",
                  {{1002, k8x14, 114, 0.916}, {1000 - 28 * 14, k8x14, 138, 0.903}},
                  {{1000 - 28 * 14, k8x14, 138, 0.903}}},
        MergeCase{"the same cells two rows apart: the shorter reading where it scores much more",
                  {{1002, k8x14, 114, 0.95}, {1000 - 28 * 14, k8x14, 130, 0.6}},
                  {{1002, k8x14, 114, 0.95}}},
        MergeCase{"parts a few glyphs apart at different rows: the first explains more",
                  {{1000, k8x14, 120, 0.95}, {1000 + 130 * 14 + 1, k8x14, 35, 0.97}},
                  {{1000, k8x14, 165, 0.955}}},
        MergeCase{"parts a few glyphs apart at different rows: the second explains more",
                  {{1000 - 1, k8x14, 56, 1.0}, {1000 + 114 * 14, k8x14, 73, 0.92}},
                  {{1000, k8x14, 187, 0.955}}},
        MergeCase{"parts at different rows, a header between: cut at the other's rows, both kept",
                  {{1000, k8x14, 120, 0.95}, {1000 + 120 * 14 + 4, k8x14, 100, 1.0}},
                  {{1000, k8x14, 120, 0.95}, {1000 + 120 * 14 + 4, k8x14, 100, 1.0}},
                  CutAtFirstRows},
        MergeCase{"parts at different rows, nothing to tell how their cells cut: both kept",
                  {{1000, k8x14, 120, 0.95}, {1000 + 130 * 14 + 1, k8x14, 35, 0.97}},
                  {{1000, k8x14, 120, 0.95}, {1000 + 130 * 14 + 1, k8x14, 35, 0.97}},
                  nullptr},
        MergeCase{"parts at different rows too far apart for a run of odd glyphs: both kept",
                  {{1000, k8x14, 120, 0.95}, {1000 + 200 * 14 + 1, k8x14, 35, 0.97}},
                  {{1000, k8x14, 120, 0.95}, {1000 + 200 * 14 + 1, k8x14, 35, 0.97}}},
        MergeCase{"another layout over the same bytes: the better score, however long",
                  {{1000, k8x14, 200, 0.9}, {1000, k16x28, 60, 0.7}},
                  {{1000, k8x14, 200, 0.9}}}));

// The chunks' reports of one table arrive in whatever order the scan's threads end: every
// order gives the same report, score and all.
TEST(TableMergeTest, SameReportInEveryOrder) {
    // Three reports share a start and differ in length and score; the fourth starts 50 glyphs on
    // and ends at 50 + 30 = 80, the length expected of the merged report.
    std::vector<FoundFont> parts = {
        FoundFont{0x1000, k8x14, 40, 0.9},
        FoundFont{0x1000, k8x14, 60, 0.7},
        FoundFont{0x1000, k8x14, 50, 0.8},
        FoundFont{0x1000 + 50 * 14, k8x14, 30, 1.0},
    };
    // next_permutation visits every order only when it starts from the sorted one and uses the
    // same comparison. The four scores differ, so no two parts count as equal and all 24 orders
    // are tried.
    std::sort(parts.begin(), parts.end(),
              [](const FoundFont& a, const FoundFont& b) { return a.score < b.score; });
    const std::vector<FoundFont> first = MergeTables(parts);
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].offset, 0x1000);
    EXPECT_EQ(first[0].glyphs, 80);
    do {
        const std::vector<FoundFont> kept = MergeTables(parts);
        ASSERT_EQ(kept.size(), 1U);
        EXPECT_EQ(kept[0].glyphs, first[0].glyphs);
        // The score is held against the first order's result, not a fixed number, so this checks
        // independence of order and not the formula.
        EXPECT_DOUBLE_EQ(kept[0].score, first[0].score);
    } while (std::next_permutation(
        parts.begin(), parts.end(),
        [](const FoundFont& a, const FoundFont& b) { return a.score < b.score; }));
}

} // namespace
} // namespace zemlo::scan
