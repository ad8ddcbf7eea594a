#pragma once

namespace CLI {
class App;
}

namespace zemlo::tool {

// Adds `export`: N glyphs of a layout from an image to a PSF, BDF, PNG or C file. The command's
// exit status goes to `status`.
void AddExportCommand(CLI::App& app, int& status);

} // namespace zemlo::tool
