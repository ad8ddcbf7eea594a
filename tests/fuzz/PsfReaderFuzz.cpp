// The PSF reader on arbitrary bytes (gzipped or not): it refuses with FontError or reads a font,
// never reads past the bytes; and whatever it reads, written as PSF 2 and read again, is the
// same glyphs.

#include "FuzzCheck.h"
#include "fonts/FontError.h"
#include "fonts/PsfReader.h"
#include "fonts/PsfWriter.h"

// Std
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    zemlo::PsfFont font;
    try {
        font = zemlo::ReadPsf(bytes, "fuzz.psf");
    } catch (const zemlo::FontError&) {
        return 0;
    }
    if (font.glyphs.size() != font.codes.size()) {
        zemlo::fuzz::Mismatch(
            "ReadPsf", std::string_view(reinterpret_cast<const char*>(data), size),
            std::to_string(font.codes.size()) + " code lists", std::to_string(font.glyphs.size()));
    }
    // Our writer takes whole bytes a row, as every layout has.
    if (font.width % 8 != 0) {
        return 0;
    }
    zemlo::ExportedFont out;
    out.layout = zemlo::GlyphLayout::Ord(font.width / 8, font.height);
    out.glyphs = font.glyphs;
    const zemlo::PsfFont back = zemlo::ReadPsf(zemlo::WritePsf(out), "written.psf");
    if (back.glyphs != font.glyphs) {
        zemlo::fuzz::Mismatch("WritePsf",
                              std::string_view(reinterpret_cast<const char*>(data), size),
                              "other glyphs", "the glyphs read");
    }
    return 0;
}
