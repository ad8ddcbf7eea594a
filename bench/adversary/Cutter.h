#pragma once

// Std
#include <atomic>
#include <cstdint>
#include <string>

// POSIX
#include <sys/types.h>

namespace zemlo::adversary {

// What the cutting program last asked for, in memory it shares with whoever watches it.
struct CutterReport {
    std::atomic<int64_t> requested{-1}; // the size of the last truncate(2) asked for
    std::atomic<int> pending{0};        // 1 while a truncate is under way
    std::atomic<int64_t> cuts{0};
};

// The cutting program's parameters: every `periodUs` microseconds it sets the file's length,
// alternately to a random size in [0, fullSize) and back to `fullSize`.
struct CutterOptions {
    std::string file;
    int64_t fullSize = 0;
    int periodUs = 300;
    uint32_t seed = 1;
};

// Runs the cutter until killed; `report`, when given, is kept up to date.
[[noreturn]] void RunCutter(const CutterOptions& options, CutterReport* report);

} // namespace zemlo::adversary
