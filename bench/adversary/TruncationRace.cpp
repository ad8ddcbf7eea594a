// truncation_race: how often a bit edit leaves a file grown while another program keeps cutting
// it, and by how many bytes. The cutter (Cutter.h) sets the file's length every PERIOD
// microseconds, alternately to a random size below the full size and back; the editor side edits
// random bits of the file with the editor's own StoreBit, or with the read, change and write it
// did before the size checks (--unchecked). Right after each edit the cutter is stopped and the
// file's length compared with what the cutter last asked for: longer means the edit grew it.
#include "Cutter.h"

#include "model/FontImageFile.h"

// Std
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

// POSIX
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using zemlo::StoreResult;
using zemlo::adversary::CutterOptions;
using zemlo::adversary::CutterReport;

struct Options {
    int clicks = 2500;
    int periodUs = 300;
    int64_t size = 4096;
    uint32_t seed = 20261222;
    bool unchecked = false;
    std::string folder = "/tmp";
};

struct Tally {
    int stored = 0;
    int outside = 0;
    int failed = 0;
    int grown = 0;
    int64_t mostGrown = 0;
    int grownWithTheByte = 0; // the growth reaches past the edited byte: the edit made the end
    int grownUnreported = 0;  // grown, yet the edit said it landed
    int shorter = 0;          // shorter than the cutter asked: a taken-back byte it had kept
    int64_t mostShorter = 0;
    int undecided = 0;
};

// The edit as it was before the size checks: read the byte, change the bit, write it back.
StoreResult UncheckedStoreBit(int fd, int32_t offset, int bit, bool value) {
    uint8_t byte = 0;
    if (::pread(fd, &byte, 1, offset) != 1) {
        return StoreResult::OutsideFile;
    }
    const auto mask = static_cast<uint8_t>(0x80u >> bit);
    byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    if (::pwrite(fd, &byte, 1, offset) != 1 || ::fdatasync(fd) != 0) {
        return StoreResult::Failed;
    }
    return StoreResult::Stored;
}

// Stops the cutter between two of its truncates; false when it would not settle.
bool StopBetweenCuts(pid_t cutter, const CutterReport& report) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        ::kill(cutter, SIGSTOP);
        int status = 0;
        ::waitpid(cutter, &status, WUNTRACED);
        if (report.pending == 0) {
            return true;
        }
        ::kill(cutter, SIGCONT);
        ::usleep(20);
    }
    return false;
}

void Measure(const std::string& name, pid_t cutter, const CutterReport& report, int32_t offset,
             StoreResult result, Tally& tally) {
    if (!StopBetweenCuts(cutter, report)) {
        ++tally.undecided;
        return;
    }
    struct stat info {};
    ::stat(name.c_str(), &info);
    const int64_t difference = int64_t{info.st_size} - report.requested;
    if (difference > 0) {
        ++tally.grown;
        tally.mostGrown = std::max(tally.mostGrown, difference);
        if (report.requested <= offset && offset < info.st_size) {
            ++tally.grownWithTheByte;
        }
        if (result == StoreResult::Stored) {
            ++tally.grownUnreported;
        }
    } else if (difference < 0) {
        ++tally.shorter;
        tally.mostShorter = std::max(tally.mostShorter, -difference);
    }
    ::kill(cutter, SIGCONT);
}

void Count(StoreResult result, Tally& tally) {
    switch (result) {
    case StoreResult::Stored:
        ++tally.stored;
        break;
    case StoreResult::OutsideFile:
        ++tally.outside;
        break;
    case StoreResult::Failed:
        ++tally.failed;
        break;
    }
}

int Run(const Options& options) {
    const std::string name = options.folder + "/truncation-race-" + std::to_string(::getpid());
    {
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::ftruncate(fd, options.size) != 0) {
            std::perror(name.c_str());
            return 1;
        }
        ::close(fd);
    }
    auto* report = static_cast<CutterReport*>(::mmap(
        nullptr, sizeof(CutterReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (report == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    new (report) CutterReport;
    const CutterOptions cutterOptions{name, options.size, options.periodUs, options.seed};
    const pid_t cutter = ::fork();
    if (cutter == 0) {
        zemlo::adversary::RunCutter(cutterOptions, report);
    }

    Tally tally;
    {
        zemlo::FontImageFile file(name);
        const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        std::mt19937 random(options.seed ^ 0xC11Cu);
        std::uniform_int_distribution<int32_t> offsets(0, static_cast<int32_t>(options.size - 1));
        std::uniform_int_distribution<int> bits(0, 7);
        std::uniform_int_distribution<int> pauses(0, 2 * options.periodUs);
        for (int i = 0; i < options.clicks; ++i) {
            ::usleep(static_cast<useconds_t>(pauses(random)));
            const int32_t offset = offsets(random);
            const int bit = bits(random);
            const StoreResult result = options.unchecked ? UncheckedStoreBit(fd, offset, bit, true)
                                                         : zemlo::StoreBit(file, offset, bit, true);
            Measure(name, cutter, *report, offset, result, tally);
            Count(result, tally);
        }
        ::close(fd);
    }
    ::kill(cutter, SIGKILL);
    ::waitpid(cutter, nullptr, 0);
    const int64_t cuts = report->cuts;
    ::munmap(report, sizeof(CutterReport));
    ::unlink(name.c_str());

    std::printf("%s edit, %d clicks on a %lld-byte file, cut every %d us (%lld truncates), "
                "seed %u\n",
                options.unchecked ? "unchecked" : "checked", options.clicks,
                static_cast<long long>(options.size), options.periodUs,
                static_cast<long long>(cuts), options.seed);
    std::printf("  stored %d, outside the file %d, reported not landed %d\n", tally.stored,
                tally.outside, tally.failed);
    std::printf("  left longer than the cutter asked: %d clicks, by at most %lld bytes\n",
                tally.grown, static_cast<long long>(tally.mostGrown));
    std::printf("    of those, the file ends just past the edited byte: %d; the edit said it "
                "landed: %d\n",
                tally.grownWithTheByte, tally.grownUnreported);
    std::printf("  left shorter than the cutter asked: %d clicks, by at most %lld bytes\n",
                tally.shorter, static_cast<long long>(tally.mostShorter));
    if (tally.undecided > 0) {
        std::printf("  not judged (the cutter would not stop between cuts): %d\n", tally.undecided);
    }
    return 0;
}

void Usage(std::FILE* out) {
    std::fprintf(out, "usage: truncation_race [--clicks N] [--period-us US] [--size BYTES] "
                      "[--seed N] [--folder DIR] [--unchecked]\n"
                      "Edits random bits of a file while another process cuts it every US\n"
                      "microseconds, and counts the edits that left the file longer than asked.\n"
                      "--unchecked edits without the size checks, as before they existed.\n");
}

} // namespace

int main(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--unchecked") {
            options.unchecked = true;
        } else if (arg == "--clicks" && hasValue) {
            options.clicks = std::atoi(argv[++i]);
        } else if (arg == "--period-us" && hasValue) {
            options.periodUs = std::atoi(argv[++i]);
        } else if (arg == "--size" && hasValue) {
            options.size = std::strtoll(argv[++i], nullptr, 0);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--folder" && hasValue) {
            options.folder = argv[++i];
        } else {
            Usage(stderr);
            return 2;
        }
    }
    if (options.clicks < 1 || options.periodUs < 1 || options.size < 2) {
        Usage(stderr);
        return 2;
    }
    return Run(options);
}
