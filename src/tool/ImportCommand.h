#pragma once

namespace CLI {
class App;
}

namespace zemlo::tool {

// Adds `import`: a font file (or raw bytes) into N glyphs of an image, under the editor's file
// rules and with a backup of what it overwrites. The command's exit status goes to `status`.
void AddImportCommand(CLI::App& app, int& status);

} // namespace zemlo::tool
