#pragma once

#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <span>

namespace zemlo::scan {

// What a run of glyphs looks like when read under one layout; every ratio is 0..1.
struct TableMetrics {
    int64_t glyphs = 0;
    int64_t inked = 0;   // glyphs with at least one set pixel
    double vertical = 0; // set pixels shared by a row and the row below, within glyphs
    // Inked glyphs whose ink lies within two pixel columns: a font has a few (i, l, !, |), a
    // table of small numbers or flags read as glyphs mostly these.
    double thin = 0;
    // Set pixels with a set pixel in the row next to theirs, straight or one pixel to either
    // side, beside all the set pixels of both rows: slanted and italic strokes step sideways
    // from row to row, and one-pixel diagonals (Arabic's) share no pixel straight down at all.
    double slanted = 0;
    // The same between a glyph's last row and the next one's first (between letters only, where
    // a run of box drawing is set aside, as for `sideways`).
    double across = 0;
    double neighbour = 0; // pixels shared by the same row of consecutive glyphs
    double repeat = 0;    // the same with the glyph 1, 2, 3 or 4 before, the most of them
    // The same with the glyph before one row higher or lower, the more: as much as `neighbour`
    // and more where records a byte longer or shorter than the cells are read as glyphs.
    double drift = 0;
    double seam = 1; // continuity across byte columns beside continuity inside bytes
    // Inked glyphs where a stored byte's last pixel runs on into the next stored byte's first:
    // in a picture or code stored byte after byte nearly all, in letters hardly any (box-drawing
    // glyphs do).
    double wrap = 0;
    // How much a pixel's place in the glyph tells of its value, in bits, less what chance
    // gives a table this long: glyphs share margins, stems and baselines; code does not.
    double structure = 0;
    // The least inked pixel column and row beside the average one: a font leaves a column
    // for spacing and rows above and below its letters nearly blank; code uses every bit.
    double emptiestColumn = 1;
    // The share of inked rows that ink the pixel column inked most: text read as glyphs inks
    // the columns of the bits every letter's code sets in nearly every row; letters share no
    // column that widely.
    double fullestColumn = 0;
    double emptiestRow = 1;
    // The same over the glyphs that are not box drawing (a line across the cell or down it),
    // where those are a third of the glyphs or fewer.
    double emptiestLetterColumn = 1;
    double emptiestLetterRow = 1;
    // The share of the cell's rows inked at least a quarter as much as the average row: letters
    // span most of their cell, a record's small numbers ink a few rows at its end.
    double inkedRowShare = 1;
    // The weakest continuity between two rows inside the glyphs, where both hold ink: as low as
    // `across` when each cell holds two glyphs stacked.
    double weakestJoin = 1;
    // The last byte column's ink beside the average of the others: glyphs narrower than their
    // cells leave it nearly blank.
    double lastColumnShare = 1;
    double firstColumnShare = 1; // the same of the first byte column (glyphs centred leave both)
    // Continuity from a glyph's last pixel column into the next glyph's first, beside continuity
    // inside bytes: high when each cell holds one half of a wider glyph.
    double sideways = 0;
    // Continuity from a byte column's last row into the next byte column's first, in Ord:
    // high when each cell's columns are the upper and lower halves of one taller glyph column.
    double columnJoin = 0;
    // The ink of the even cells beside that of the odd ones, the less beside the more: near 1 in
    // a font, near 0 where each cell holds one half of a glyph twice as wide but narrower than
    // that, whose right halves hold a column or two.
    double parityInk = 1;
    // How much the ink per row changes from one row to the next, and the least it changes over
    // 2, 3 or 4 rows, each beside the ink there is: letters change smoothly down the cell, an
    // array of 2- to 4-byte records read as glyphs changes at every row and repeats with the
    // record.
    double rowChange = 0;
    double periodicRowChange = 1;
    double runsPerRow = 0; // runs of set pixels in an inked row
    double distinct = 0;   // inked glyphs that differ from the glyph before
    // Inked glyphs whose inked rows, half the cell or more, are all alike: a font has a few
    // (bars, blocks, box lines), a table of byte values stored a value a cell mostly these.
    double stripes = 0;
    // Inked glyphs whose ink lies in four bands of rows or more, blank rows between: records
    // whose fields sit at the same places in every cell, where glyphs (Braille's dots aside)
    // seldom break into more than three.
    double banded = 0;
    // Inked glyphs of Ord cells two bytes wide or more that ink both halves of the cell and leave
    // a column at its middle blank: two glyphs side by side (Debian's wide fonts, an eighth at
    // most).
    double sideBySide = 0;
    // The largest lead, as a share of the inked glyphs, of one nonzero byte value at one place
    // over all others there: about 2s - 1 for a value held by a share s of the glyphs.
    double commonestByte = 0;
    // Inked glyphs holding a C string (lowercase letters and their ending zero) down a byte
    // column.
    double words = 0;
    // Inked glyphs whose bytes are all zero or printable ASCII, four of them letters, digits or
    // spaces: records of text.
    double text = 0;
};

// The glyph's row `y` as a mask, leftmost pixel in bit Width() - 1.
[[nodiscard]] uint32_t RowMask(std::span<const uint8_t> glyph, const GlyphLayout& layout,
                               int32_t y);

// Whether MeasureTable votes on fields (commonestByte), measures drift and counts text, which cost
// a tenth of the scan's time; a reading scored only to be compared may leave them for later, as
// they can only lower the score.
enum class Fields { Vote, Skip };

// The metrics of `count` glyphs stored from bytes[first].
[[nodiscard]] TableMetrics MeasureTable(std::span<const uint8_t> bytes, const GlyphLayout& layout,
                                        int64_t first, int64_t count, Fields fields = Fields::Vote);

// A least inked pixel column this full beside the average one leaves no spacing column: no
// font (TableScore is 0; for letters in cells of 12 rows and more, 0.45)...
inline constexpr double kNoSpacingColumn = 0.4;
// ...unless its glyphs fill their cells' width, as Ethiopian's and Arabic's do, and leave a row
// this blank instead (fully so at 0.15 of the average row, Ethiopian's syllables often ink their
// emptiest row more, and so do the accents over Terminus' bold VGA-wide letters), which code and
// pictures seldom do: then up to this full a column.
inline constexpr double kFilledCellRow = 0.2;
inline constexpr double kFilledCellColumn = 0.7;

// emptiestColumn and emptiestRow alone: where neither leaves room for glyphs, the rest need not
// be measured.
struct Blankest {
    double column = 1;
    double row = 1;
};
[[nodiscard]] Blankest EmptiestColumnAndRow(std::span<const uint8_t> bytes,
                                            const GlyphLayout& layout, int64_t first,
                                            int64_t count);

// The same over all `count` glyphs, over them without their last third, and without their
// first third, in one pass.
struct BlankestInThirds {
    Blankest whole;
    Blankest withoutLast;
    Blankest withoutFirst;
};
[[nodiscard]] BlankestInThirds EmptiestColumnAndRowInThirds(std::span<const uint8_t> bytes,
                                                            const GlyphLayout& layout,
                                                            int64_t first, int64_t count);

// commonestByte, drift and text alone, for metrics measured with Fields::Skip.
void MeasureFields(std::span<const uint8_t> bytes, const GlyphLayout& layout, int64_t first,
                   int64_t count, TableMetrics& metrics);

// How surely the measured run is a font table, 0..1; below kReportScore it is not one.
[[nodiscard]] double TableScore(const TableMetrics& metrics, const GlyphLayout& layout);

inline constexpr double kReportScore = 0.45;

} // namespace zemlo::scan
