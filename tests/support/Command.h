#pragma once

// Std
#include <string>
#include <vector>

namespace zemlo::test {

// How a program the test ran ended: its exit status (-1 when a signal ended it) and what it
// printed.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs argv[0] (a full path) with the arguments, no shell in between, and waits for it. Its
// input is /dev/null. Throws std::runtime_error when it cannot be started.
[[nodiscard]] CommandResult RunCommand(const std::vector<std::string>& argv);

// The same through /bin/sh -c, for a command line a program printed for the user to paste.
[[nodiscard]] CommandResult RunShell(const std::string& line);

} // namespace zemlo::test
