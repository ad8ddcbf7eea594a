/*
 * Scans each named image for font tables, prints them as a table or as JSON lines, and optionally
 * draws a PNG sheet per font. RunScan makes the sheet folder once and then calls ScanOne per
 * image, which scans, prints and draws in that order. An image that fails is reported on stderr
 * and the rest are still scanned, but the exit status then becomes kExitFailed.
 */
#include "tool/ScanCommand.h"

#include "model/ImageError.h"
#include "model/ImageFile.h"
#include "scan/FontScanner.h"
#include "tool/ExitStatus.h"
#include "tool/GlyphSheet.h"
#include "tool/ScanReport.h"

// Std
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// POSIX
#include <unistd.h>

// CLI11
#include <CLI/CLI.hpp>

namespace zemlo::tool {

namespace {

struct ScanArguments {
    std::vector<std::string> images;
    bool json = false;
    std::string sheets;
    // 0 means that --threads was not given, as the option itself accepts only 1 to 1024.
    unsigned threads = 0;
};

// A percentage on stderr, once the scan has taken more than a moment, for a terminal only.
class ProgressLine {
public:
    // The half second of silence is measured from here, so the object should be made right before
    // the scan starts.
    explicit ProgressLine(std::string name)
        : name_(std::move(name)), start_(std::chrono::steady_clock::now()),
          terminal_(isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() {
        // Goes back to the line start and erases to its end, but only if something was drawn, so
        // redirected stderr gets no control codes.
        if (shown_) {
            std::cerr << "\r\033[K" << std::flush;
        }
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Draws only when the whole percentage differs from the last one shown: 512 of 2048 gives 25,
    // and further calls are silent until 26. The start value -1 lets 0 % be drawn, and the total
    // is tested first to avoid dividing by zero.
    bool operator()(int64_t done, int64_t total) {
        if (!terminal_ || total <= 0 ||
            std::chrono::steady_clock::now() - start_ < std::chrono::milliseconds(500)) {
            return true;
        }
        const int64_t percent = done * 100 / total;
        if (percent != shown_percent_) {
            shown_ = true;
            shown_percent_ = percent;
            std::cerr << "\rscanning " << name_ << ": " << percent << " %" << std::flush;
        }
        return true;
    }

private:
    std::string name_;
    std::chrono::steady_clock::time_point start_;
    bool terminal_;
    bool shown_ = false;
    int64_t shown_percent_ = -1;
};

// Expects the folder to exist already. The first sheet that can't be written throws, which skips
// the remaining sheets of this image.
void WriteSheets(const std::string& folder, const ImageReader& image, const std::string& file,
                 const std::vector<scan::FoundFont>& fonts) {
    for (const scan::FoundFont& font : fonts) {
        const std::string name = (std::filesystem::path(folder) / SheetName(file, font)).string();
        WritePng(name, DrawSheet(image, font));
    }
}

// Scans one image and prints its fonts; false (after a message naming it) when it cannot.
bool ScanOne(const ScanArguments& arguments, const std::string& file) {
    try {
        const ImageReader image(file);
        std::vector<scan::FoundFont> fonts;
        {
            // The inner block ends the progress line before the results are printed, so the two
            // don't mix on a terminal. It is also erased when the scan throws, before the handler
            // prints its message.
            ProgressLine line(file);
            fonts =
                scan::ScanImage(image, scan::ScanOptions{arguments.threads},
                                [&line](int64_t done, int64_t total) { return line(done, total); });
        }
        if (arguments.json) {
            PrintJson(std::cout, file, fonts);
        } else {
            PrintTable(std::cout, file, fonts);
        }
        // The results are flushed before the sheets are drawn, so they are out even when a sheet
        // then fails and the image counts as failed.
        std::cout << std::flush;
        if (!arguments.sheets.empty()) {
            WriteSheets(arguments.sheets, image, file, fonts);
        }
        return true;
    } catch (const ImageError& error) {
        std::cerr << "zemlofont-tool scan: " << error.what() << "\n";
    } catch (const std::runtime_error& error) {
        // The file name is added here because errors such as those from WritePng name the sheet
        // and not the image.
        std::cerr << "zemlofont-tool scan: " << file << ": " << error.what() << "\n";
    }
    return false;
}

int RunScan(const ScanArguments& arguments) {
    if (!arguments.sheets.empty()) {
        // With an error code the call reports failure without throwing. Its return value is no
        // help, since it is false for a folder that already exists.
        std::error_code error;
        std::filesystem::create_directories(arguments.sheets, error);
        if (error || !std::filesystem::is_directory(arguments.sheets)) {
            std::cerr << "zemlofont-tool scan: cannot make the sheet folder " << arguments.sheets
                      << (error ? ": " + error.message() : std::string()) << "\n";
            return kExitFailed;
        }
    }
    bool allScanned = true;
    for (const std::string& file : arguments.images) {
        // ScanOne stands left of && so that it runs for every image; the other way round, the
        // first failure would skip all later ones.
        allScanned = ScanOne(arguments, file) && allScanned;
    }
    return allScanned ? kExitOk : kExitFailed;
}

} // namespace

void AddScanCommand(CLI::App& app, int& status) {
    // Shared with the callback, because CLI11 writes into these fields and runs the callback after
    // this function has returned.
    auto arguments = std::make_shared<ScanArguments>();
    CLI::App* command = app.add_subcommand(
        "scan", "Finds every font table in each image: 8 to 32 pixels wide and 6 to 42 rows "
                "high stored column by column (ORD), or 16 x 18 stored row by row (SUB).\n"
                "Prints each table's address, layout, glyph count, a score from 0 to 1 and the "
                "command that opens it in the editor.");
    command->add_option("IMAGE", arguments->images, "the image files to scan")->required();
    command->add_flag("--json", arguments->json,
                      "print one JSON object a line per font: file, offset, layout (\"ord\" or "
                      "\"sub\"), width, height, glyphs, score");
    command
        ->add_option("--sheet", arguments->sheets,
                     "write a PNG per font into DIR, its first 64 glyphs at 1:1 and 4x, to "
                     "check a find by eye")
        ->option_text("DIR");
    command->add_option("--threads", arguments->threads, "worker threads (default: all cores)")
        ->check(CLI::Range(1u, 1024u));
    command->callback([arguments, &status] { status = RunScan(*arguments); });
}

} // namespace zemlo::tool
