#pragma once

// Std
#include <cstdint>
#include <optional>

namespace zemlo::scan {

// Where a bitmap design puts its glyphs in the cell, as rows from the cell's bottom: below the
// baseline most glyphs end on, and below the lowest row descenders reach.
struct CellDescent {
    int32_t belowBaseline = 0;
    std::optional<int32_t> belowDescenders; // none where the glyphs have no descenders
};

// How far a reading's descent lies from the nearest design that fonts of `rows` rows and at
// most 16 pixels wide are drawn in, in tenths of a row; none for heights no common design has.
[[nodiscard]] std::optional<int32_t> DesignMismatch(int32_t rows, const CellDescent& descent);

} // namespace zemlo::scan
