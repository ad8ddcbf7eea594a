#include "tool/ToolApp.h"

#include "tool/ExitStatus.h"
#include "tool/ExportCommand.h"
#include "tool/ImportCommand.h"
#include "tool/ScanCommand.h"

// Std
#include <exception>
#include <iostream>

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

int RunTool(int argc, char** argv) {
    CLI::App app{"zemlofont-tool: finds the bitmap fonts inside a firmware image and moves whole "
                 "fonts in and out of it.\nEvery command has its own --help."};
    app.name("zemlofont-tool");
    app.set_version_flag("--version", std::string("zemlofont-tool ") + ZEMLO_VERSION);
    app.require_subcommand(1);
    int status = kExitOk;
    // Subcommands register here; each sets `status` from its callback.
    AddExportCommand(app, status);
    AddImportCommand(app, status);
    AddScanCommand(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int exit = app.exit(error);
        // --help and --version are successes; everything else is bad usage.
        return exit == 0 ? kExitOk : kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "zemlofont-tool: " << error.what() << "\n";
        return kExitFailed;
    }
    return status;
}

} // namespace zemlo::tool
