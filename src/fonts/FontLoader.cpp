/*
 * Turns a font file into a LoadedFont holding one run of consecutive glyphs. LoadFont reads the
 * bytes, picks the format by signature and hands over to one of three adapters, with FreeType as
 * the fallback. Each adapter fills in the description, first code, code kind, ascent and lowest
 * code, then gives Collect a lookup from code to glyph. Collect walks the run and raises the
 * errors for missing glyphs from those fields, so they have to be set before it is called.
 */
#include "fonts/FontLoader.h"

#include "fonts/FontError.h"
#include "fonts/FreeTypeFont.h"
#include "fonts/Gunzip.h"
#include "fonts/PngSheet.h"
#include "fonts/PsfReader.h"
#include "fonts/RawBytes.h"

// Std
#include <cstdio>
#include <functional>
#include <map>

namespace zemlo {

namespace {

// Bounds an import whatever the font claims; far more than any glyph table in an image.
constexpr int64_t kMaxGlyphs = 1 << 20;

// The same number reads differently by kind: 65 gives U+0041 for Unicode and plain 65 otherwise.
// The buffer has room for the longest results, ten decimal digits or U+ and eight hex digits.
std::string CodeName(uint32_t code, CodeKind kind) {
    char text[32];
    if (kind != CodeKind::Unicode) {
        std::snprintf(text, sizeof text, "%u", code);
    } else {
        std::snprintf(text, sizeof text, "U+%04X", code);
    }
    return text;
}

// Collects the glyphs for first, first + 1, ...; `lookup` gives none for a code the font lacks.
// Without a count, the run ends at the first code the font lacks.
LoadedFont Collect(const std::string& path, LoadedFont font, std::optional<int64_t> count,
                   const std::function<std::optional<SourceGlyph>(uint32_t)>& lookup) {
    std::vector<uint32_t> missing;
    const int64_t limit = count.value_or(kMaxGlyphs);
    for (int64_t i = 0; i < limit; ++i) {
        // Added in 64 bits so that a run near the top of the range does not wrap round to code 0.
        // A sum past UINT32_MAX counts as missing without a lookup.
        const uint64_t code = uint64_t{font.first} + static_cast<uint64_t>(i);
        std::optional<SourceGlyph> glyph =
            code <= UINT32_MAX ? lookup(static_cast<uint32_t>(code)) : std::nullopt;
        if (!glyph) {
            if (!count) {
                break;
            }
            // With a count the walk goes on past a gap, so the error can give the full number
            // missing. First 32 and count 4 in a Unicode font that lacks only 34 ends as "1 of the
            // 4 codes asked for: U+0022". The empty glyph keeps glyphs[i] in step with first + i.
            missing.push_back(static_cast<uint32_t>(code));
            font.glyphs.emplace_back();
            continue;
        }
        font.glyphs.push_back(std::move(*glyph));
    }
    const char* what = font.codes == CodeKind::Index ? "glyph number" : "code";
    if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size() && i < 8; ++i) {
            list += (i == 0 ? "" : ", ") + CodeName(missing[i], font.codes);
        }
        if (missing.size() > 8) {
            list += ", ...";
        }
        throw FontError(path + " (" + font.description + ") has no glyph for " +
                        std::to_string(missing.size()) + " of the " + std::to_string(limit) + " " +
                        what + "s asked for: " + list +
                        "; choose --first and --count within the font");
    }
    // Past this check the returned font holds at least one glyph.
    if (font.glyphs.empty()) {
        throw FontError(path + " (" + font.description + ") has no glyph for " + what + " " +
                        CodeName(font.first, font.codes) +
                        (font.lowest
                             ? " (its codes start at " + CodeName(*font.lowest, font.codes) + ")"
                             : std::string()) +
                        "; choose another --first");
    }
    return font;
}

// A glyph that fills the font's cell from its top-left corner.
SourceGlyph CellGlyph(const GlyphBitmap& bitmap) {
    // The top is the full height, so in a font whose ascent is that same height FitGlyphs puts the
    // glyph at row 0.
    return SourceGlyph{bitmap, 0, bitmap.Height()};
}

// The Unicode table decides what a code means: with one, the code goes through the map to a
// glyph's place; without one, the code is that place.
LoadedFont FromPsf(const std::string& path, std::span<const uint8_t> bytes,
                   const FontRequest& request) {
    const PsfFont psf = ReadPsf(bytes, path);
    LoadedFont font;
    font.description = "PSF " + std::to_string(psf.version) + ", " + std::to_string(psf.width) +
                       " x " + std::to_string(psf.height) + ", " +
                       std::to_string(psf.glyphs.size()) + " glyphs" +
                       (psf.hasUnicodeTable ? " with a Unicode table" : ", no Unicode table");
    font.first = request.first.value_or(0);
    font.codes = psf.hasUnicodeTable ? CodeKind::Unicode : CodeKind::Index;
    font.ascent = psf.height;
    const std::map<uint32_t, std::size_t> codes = psf.CodeMap();
    if (!psf.hasUnicodeTable) {
        font.lowest = 0;
    } else if (!codes.empty()) {
        // The map is ordered by code, so its first key is the lowest. An empty map leaves lowest
        // unset and the error then drops its hint.
        font.lowest = codes.begin()->first;
    }
    // The lookup borrows psf and codes by reference, which works because Collect is done with it
    // before this function returns.
    return Collect(path, std::move(font), request.count,
                   [&](uint32_t code) -> std::optional<SourceGlyph> {
                       if (psf.hasUnicodeTable) {
                           const auto found = codes.find(code);
                           if (found == codes.end()) {
                               return std::nullopt;
                           }
                           return CellGlyph(psf.glyphs[found->second]);
                       }
                       if (code >= psf.glyphs.size()) {
                           return std::nullopt;
                       }
                       return CellGlyph(psf.glyphs[code]);
                   });
}

LoadedFont FromPng(const std::string& path, std::span<const uint8_t> bytes,
                   const FontRequest& request) {
    const PngSheet sheet =
        ReadPngSheet(bytes, request.layout.Width(), request.layout.Height(), path);
    const uint32_t base = sheet.first.value_or(0);
    LoadedFont font;
    font.description = "PNG sheet of " + std::to_string(sheet.glyphs.size()) + " glyphs" +
                       (sheet.first ? " from code " + std::to_string(base) : "");
    font.first = request.first.value_or(base);
    font.codes = sheet.first ? CodeKind::Number : CodeKind::Index;
    font.lowest = base;
    font.ascent = request.layout.Height();
    return Collect(path, std::move(font), request.count,
                   [&](uint32_t code) -> std::optional<SourceGlyph> {
                       // The lower bound comes first because code - base is unsigned and would
                       // wrap for a smaller code. With base 32 and 95 glyphs, code 126 gives glyph
                       // 94 and code 127 is refused.
                       if (code < base || code - base >= sheet.glyphs.size()) {
                           return std::nullopt;
                       }
                       return CellGlyph(sheet.glyphs[code - base]);
                   });
}

// FreeType opens the path itself, so the file is opened a second time here and the bytes LoadFont
// read are not used.
LoadedFont FromFreeType(const std::string& path, const FontRequest& request) {
    const FreeTypeFont face(path, request.sizePixels, request.layout.Height());
    LoadedFont font;
    font.description = face.Description();
    font.first = request.first.value_or(0);
    font.ascent = face.Ascent();
    font.lowest = face.LowestCode();
    font.codes = face.UnicodeCodes() ? CodeKind::Unicode : CodeKind::Number;
    return Collect(path, std::move(font), request.count,
                   [&](uint32_t code) { return face.Glyph(code); });
}

} // namespace

LoadedFont LoadFont(const std::string& path, const FontRequest& request) {
    const std::vector<uint8_t> bytes = ReadRawBytes(path);
    if (IsPsf(bytes)) {
        return FromPsf(path, bytes, request);
    }
    if (IsGzip(bytes)) {
        // A gzipped PSF is ours; anything else gzipped (a PCF) goes to FreeType.
        const std::vector<uint8_t> unpacked = Gunzip(bytes, path);
        // The inner signature shows only after unpacking, so a damaged or oversized gzip file has
        // already thrown by now, even one meant for FreeType.
        if (IsPsf(unpacked)) {
            return FromPsf(path, unpacked, request);
        }
    }
    if (IsPng(bytes)) {
        return FromPng(path, bytes, request);
    }
    return FromFreeType(path, request);
}

} // namespace zemlo
