// zemlo-cutter: another program that keeps cutting a file, to try the editor against. Every
// PERIOD microseconds it sets the file's length, alternately to a random size below FULL and
// back to FULL (the bytes it brings back are zeros). Runs until killed.
#include "Cutter.h"

// Std
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char* argv[]) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: zemlo-cutter FILE FULL_SIZE [PERIOD_US=300] [SEED=1]\n"
                    "Every PERIOD_US microseconds sets FILE's length, alternately to a random\n"
                    "size below FULL_SIZE and back to FULL_SIZE, until killed.\n");
        return 0;
    }
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: zemlo-cutter FILE FULL_SIZE [PERIOD_US=300] [SEED=1]\n");
        return 2;
    }
    zemlo::adversary::CutterOptions options;
    options.file = argv[1];
    options.fullSize = std::strtoll(argv[2], nullptr, 0);
    options.periodUs = argc > 3 ? std::atoi(argv[3]) : 300;
    options.seed = argc > 4 ? static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 0)) : 1;
    if (options.fullSize < 1 || options.periodUs < 1) {
        std::fprintf(stderr, "zemlo-cutter: FULL_SIZE and PERIOD_US must be positive\n");
        return 2;
    }
    zemlo::adversary::RunCutter(options, nullptr);
}
