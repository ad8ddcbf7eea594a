#pragma once

namespace CLI {
class App;
}

namespace zemlo::tool {

// Registers `scan [--json] [--sheet DIR] [--threads N] IMAGE...`: finds every font table in each
// image and prints a table (or JSON lines) of them. Sets `status` when the command runs.
void AddScanCommand(CLI::App& app, int& status);

} // namespace zemlo::tool
