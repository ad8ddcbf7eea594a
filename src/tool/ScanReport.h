#pragma once

#include "scan/FontScanner.h"

// Std
#include <ostream>
#include <string>
#include <vector>

namespace zemlo::tool {

// The editor reaches offsets below 2 GiB only (its page address is a signed 32-bit number).
inline constexpr int64_t kEditorReach = int64_t{1} << 31;

// The offset as the editor shows an address: 8 hexadecimal digits, more past 4 GiB.
[[nodiscard]] std::string AddressText(int64_t offset);

// "ORD 8x16" or "SUB 16x18".
[[nodiscard]] std::string LayoutText(const GlyphLayout& layout);

// The table for people: one line per font with its address, layout, glyphs, score and the
// command that opens it in the editor; a line saying so when there is none.
void PrintTable(std::ostream& out, const std::string& file,
                const std::vector<scan::FoundFont>& fonts);

// One JSON object a line per font: file, offset, layout ("ord" | "sub"), width, height, glyphs,
// score.
void PrintJson(std::ostream& out, const std::string& file,
               const std::vector<scan::FoundFont>& fonts);

} // namespace zemlo::tool
