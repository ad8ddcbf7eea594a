#pragma once

#include "fonts/SourceGlyph.h"

// Std
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zemlo {

// A font file FreeType reads (BDF, PCF and gzipped PCF, TrueType, OpenType, ...) at one pixel
// size, glyphs looked up by the face's character map.
//  - A bitmap font: its strike of `sizePixels` rows when given, else the largest whose height
//    fits `cellHeight` (else the smallest); bitmaps are copied as they are.
//  - An outline font: rendered monochrome (no anti-aliasing) at `sizePixels`, or at the largest
//    size whose ascent + descent fits `cellHeight`.
class FreeTypeFont {
public:
    // Throws FontError naming the file when FreeType cannot open it or no size fits.
    FreeTypeFont(const std::string& path, std::optional<int32_t> sizePixels, int32_t cellHeight);
    ~FreeTypeFont();
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    // E.g. "PCF, Fixed 13 px (6 x 13 cell)" or "TrueType, DejaVu Sans Mono at 29 px".
    [[nodiscard]] const std::string& Description() const { return description_; }
    // Rows from the top of the font's line to its baseline at the chosen size.
    [[nodiscard]] int32_t Ascent() const { return ascent_; }
    // Whether the codes are Unicode code points, not the font's own encoding (KOI8-R, ...).
    [[nodiscard]] bool UnicodeCodes() const;
    // The lowest code the font has a glyph for, none for an empty character map.
    [[nodiscard]] std::optional<uint32_t> LowestCode() const;
    // The glyph for `code`, none when the font lacks it. Throws FontError when FreeType fails
    // to load or render a glyph the font claims.
    [[nodiscard]] std::optional<SourceGlyph> Glyph(uint32_t code) const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::string path_;
    std::string description_;
    int32_t ascent_ = 0;
};

} // namespace zemlo
