/*
 * Formats the fonts found in one image for people, as an aligned table with a ready editor
 * command, or for programs, as one JSON object a line. Both print to the given stream and pass the
 * score through Rounded, so they start from the same value.
 */
#include "tool/ScanReport.h"

#include "tool/LayoutOptions.h"

// Std
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

// nlohmann-json
#include <nlohmann/json.hpp>

namespace zemlo::tool {

namespace {

// Keeps three decimals: 0.12345 becomes 123.45, then 123, then 0.123.
double Rounded(double score) {
    return std::round(score * 1000.0) / 1000.0;
}

} // namespace

std::string AddressText(int64_t offset) {
    // A stream of its own keeps the hex and fill settings from leaking into the caller's output.
    // Eight digits is the minimum: 0x60F00 gives 00060F00, while 0x100000000 takes nine.
    std::ostringstream text;
    text << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << offset;
    return text.str();
}

std::string LayoutText(const GlyphLayout& layout) {
    std::ostringstream text;
    text << layout;
    return text.str();
}

void PrintTable(std::ostream& out, const std::string& file,
                const std::vector<scan::FoundFont>& fonts) {
    if (fonts.empty()) {
        out << file << ": no font found\n";
        return;
    }
    out << file << ": " << fonts.size() << (fonts.size() == 1 ? " font\n" : " fonts\n");
    out << "  address   layout     glyphs  score  open with\n";
    for (const scan::FoundFont& font : fonts) {
        char score[16];
        std::snprintf(score, sizeof score, "%.2f", Rounded(font.score));
        // Alignment persists in the stream, so it is switched to right before the numbers and back
        // to left for each row.
        out << "  " << std::left << std::setw(8) << AddressText(font.offset) << "  "
            << std::setw(10) << LayoutText(font.layout) << std::right << std::setw(7) << font.glyphs
            << "  " << std::setw(5) << score << "  ";
        // Offsets from kEditorReach on get a note, because a printed command could not open them.
        if (font.offset < kEditorReach) {
            out << EditorCommand(font.offset, font.layout, file) << "\n";
        } else {
            out << "(beyond 2 GiB: out of the editor's reach)\n";
        }
    }
}

void PrintJson(std::ostream& out, const std::string& file,
               const std::vector<scan::FoundFont>& fonts) {
    for (const scan::FoundFont& font : fonts) {
        // The ordered type keeps the keys as inserted; the plain one would sort them. An image
        // without fonts prints no line at all.
        nlohmann::ordered_json line;
        line["file"] = file;
        line["offset"] = font.offset;
        line["layout"] = font.layout.IsSub() ? "sub" : "ord";
        line["width"] = font.layout.Width();
        line["height"] = font.layout.Height();
        line["glyphs"] = font.glyphs;
        line["score"] = Rounded(font.score);
        out << line.dump() << "\n";
    }
}

} // namespace zemlo::tool
