/*
 * Cuts a file to a random size and restores its full length in turn, until truncate fails or the
 * process is ended. Restoring brings back the length only: the regrown part reads as zeros. An
 * optional report tracks each step.
 */
#include "Cutter.h"

// Std
#include <cerrno>
#include <cstdio>
#include <random>

// POSIX
#include <ctime>
#include <unistd.h>

namespace zemlo::adversary {

namespace {

void AddMicroseconds(timespec& at, int us) {
    at.tv_nsec += static_cast<long>(us) * 1000;
    // Carries whole seconds: 999,900,000 ns plus 200 us becomes one more second and 100,000 ns.
    while (at.tv_nsec >= 1'000'000'000) {
        at.tv_nsec -= 1'000'000'000;
        ++at.tv_sec;
    }
}

} // namespace

void RunCutter(const CutterOptions& options, CutterReport* report) {
    std::mt19937_64 random(options.seed);
    // Both bounds are inclusive: a cut leaves 0 to fullSize - 1 bytes, and fullSize must be at
    // least 1.
    std::uniform_int_distribution<int64_t> below(0, options.fullSize - 1);
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    for (bool cut = true;; cut = !cut) {
        const int64_t size = cut ? below(random) : options.fullSize;
        if (report != nullptr) {
            // Stays 1 until truncate has returned; cuts counts restores too.
            report->pending = 1;
            report->requested = size;
        }
        // By name, as another program would.
        if (::truncate(options.file.c_str(), static_cast<off_t>(size)) != 0) {
            std::perror("truncate");
            ::_exit(1);
        }
        if (report != nullptr) {
            ++report->cuts;
            report->pending = 0;
        }
        AddMicroseconds(next, options.periodUs);
        // After a pause (SIGSTOP) the period starts afresh instead of catching up in a burst.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec)) {
            next = now;
            AddMicroseconds(next, options.periodUs);
        }
        // The deadline is absolute, so resuming after a signal does not lengthen the wait.
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
    }
}

} // namespace zemlo::adversary
