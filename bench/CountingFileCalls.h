#pragma once

#include "model/FileCalls.h"

// Std
#include <cstdint>

namespace zemlo::bench {

// System calls made since the last Reset, to show how many each redraw costs.
struct CallCounts {
    int64_t preads = 0;
    int64_t pwrites = 0;
    int64_t fdatasyncs = 0;
};

// The real calls, counted; without `flush` the flush does nothing and is not counted. Used for
// one extra run after the timed loop, never inside it.
[[nodiscard]] const FileCalls& CountingFileCalls(bool flush);
// The real calls, except that the flush does nothing: the bit edit without its wait for the disk.
[[nodiscard]] const FileCalls& NoFlushFileCalls();

void ResetCallCounts();
[[nodiscard]] CallCounts CurrentCallCounts();

} // namespace zemlo::bench
