#pragma once

namespace zemlo::tool {

// Parses the command line and runs the chosen subcommand. Returns the process's exit status:
// 0 on success, 1 when the work failed (a message said why), 2 for bad usage.
[[nodiscard]] int RunTool(int argc, char** argv);

} // namespace zemlo::tool
