#pragma once

#include "scan/FontScanner.h"

// Std
#include <cstdint>
#include <span>
#include <vector>

namespace zemlo::scan {

// The font tables in one stretch of an image, `bytes` starting at file offset `base`. Tables
// reaching the stretch's ends are cut there; the caller's merge joins them with the
// neighbouring stretch's finds.
[[nodiscard]] std::vector<FoundFont> ScanChunk(std::span<const uint8_t> bytes, int64_t base);

} // namespace zemlo::scan
