// The PNG sheet reader (libpng and our own walk over the chunks for the note) on arbitrary
// bytes, cells of 8 x 8: it refuses with FontError or reads glyphs; what it reads, written as a
// sheet and read again, is the same glyphs with the same first code.

#include "FuzzCheck.h"
#include "fonts/FontError.h"
#include "fonts/PngSheet.h"

// Std
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    zemlo::PngSheet sheet;
    try {
        sheet = zemlo::ReadPngSheet(bytes, 8, 8, "fuzz.png");
    } catch (const zemlo::FontError&) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (sheet.glyphs.empty()) {
        zemlo::fuzz::Mismatch("ReadPngSheet", input, "no glyphs", "at least one");
    }
    zemlo::ExportedFont out;
    out.layout = zemlo::GlyphLayout::Ord(1, 8);
    out.first = sheet.first.value_or(0);
    out.glyphs = sheet.glyphs;
    out.origin = "fuzz";
    const zemlo::PngSheet back = zemlo::ReadPngSheet(zemlo::WritePngSheet(out), 8, 8, "sheet.png");
    if (back.glyphs != sheet.glyphs || back.first != std::optional<uint32_t>(out.first)) {
        zemlo::fuzz::Mismatch("WritePngSheet", input,
                              std::to_string(back.glyphs.size()) + " glyphs",
                              std::to_string(sheet.glyphs.size()));
    }
    return 0;
}
