#pragma once

#include "controls/FormatChoice.h"

// Std
#include <cstdint>
#include <optional>
#include <string>

// Qt
#include <QStringList>

namespace zemlo {

// What the command line asks of the editor at start.
struct LaunchOptions {
    std::optional<std::string> file;
    std::optional<int32_t> address;     // --at
    std::optional<int32_t> widthPixels; // --width: 8, 16, 24 or 32
    std::optional<int32_t> height;      // --height: 6 to 42
    bool subtitle = false;              // --subtitle
    bool readOnly = false;              // --read-only
};

// The outcome of reading the arguments: run with the options, or end at once with `status`
// after printing `output` (--help, --version: status 0, on stdout) or `error` (status 2, on
// stderr).
struct CommandLine {
    bool run = false;
    int status = 0;
    std::string output;
    std::string error;
    LaunchOptions options;
};

inline constexpr int kUsageStatus = 2;

// `arguments` as QCoreApplication::arguments() gives them, the program first. Needs no
// application object, so nothing is shown before a bad argument is reported.
[[nodiscard]] CommandLine ReadCommandLine(const QStringList& arguments);

// The format the options choose, taking what they leave open from the window's current format
// (`widthPixels`, `height`); none when they name no format.
[[nodiscard]] std::optional<controls::FormatChoice> FormatOf(const LaunchOptions& options,
                                                             int32_t widthPixels, int32_t height);

} // namespace zemlo
