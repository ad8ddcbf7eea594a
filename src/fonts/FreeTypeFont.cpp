/*
 * Opens a font through FreeType, fixes one pixel size and hands out glyphs as plain bitmaps. The
 * constructor does the setup in a needed order: library, face, character map, size, and then the
 * ascent, which depends on the size. Later calls share the one face held in handles_, with its
 * chosen map and size. Glyph goes from code to index, loads and if need be renders the glyph, then
 * copies the pixels out of FreeType's memory.
 */
#include "fonts/FreeTypeFont.h"

#include "fonts/FontError.h"

// FreeType
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

namespace zemlo {

namespace {

// FT_Error_String gives null when FreeType is built without its error texts, so the number stands
// in.
std::string Reason(FT_Error error) {
    const char* text = FT_Error_String(error);
    return text != nullptr ? text : "FreeType error " + std::to_string(error);
}

// FreeType gives these values in 26.6 fixed point, 64 units to a pixel. The shift rounds down: 831
// gives 12 and 832 gives 13.
int32_t Pixels(FT_Pos value) {
    return static_cast<int32_t>(value >> 6);
}

// Picks the strike to use in a face that has only bitmaps.
int PickStrike(FT_Face face, std::optional<int32_t> sizePixels, int32_t cellHeight) {
    int best = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const int32_t height = face->available_sizes[i].height;
        if (sizePixels) {
            // A size asked for may match the strike's height or its pixels per em, and the first
            // match wins.
            if (height == *sizePixels || Pixels(face->available_sizes[i].y_ppem) == *sizePixels) {
                return i;
            }
        } else if (height <= cellHeight &&
                   (best < 0 || height > face->available_sizes[best].height)) {
            best = i;
        }
    }
    // A size asked for has no fallback: -1 makes the constructor throw.
    if (sizePixels) {
        return -1;
    }
    // No strike fits the cell, so the shortest is taken. With strikes of 13, 16 and 20 rows, a
    // 16-row cell has picked 16 above, while a 10-row cell gets 13 here.
    if (best < 0) {
        best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (face->available_sizes[i].height < face->available_sizes[best].height) {
                best = i;
            }
        }
    }
    return best;
}

// A row of the rendered bitmap, whichever way its rows run.
const uint8_t* RowOf(const FT_Bitmap& bitmap, unsigned y) {
    if (bitmap.pitch >= 0) {
        return bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    }
    // A negative pitch means the bottom row is stored first. With 3 rows and pitch -2, row 0 is at
    // offset 4 and row 2 at offset 0.
    return bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - y) * -bitmap.pitch;
}

GlyphBitmap CopyBitmap(const FT_Bitmap& bitmap) {
    GlyphBitmap glyph(static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows));
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const uint8_t* row = RowOf(bitmap, y);
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Mono rows pack eight pixels to a byte, leftmost in the top bit: x = 10 tests 0x20 in
            // byte 1.
            const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? (row[x / 8] & (0x80u >> (x % 8))) != 0
                                 : row[x] >= 128; // an 8-bit strike: half grey and darker
            glyph.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), set);
        }
    }
    return glyph;
}

} // namespace

struct FreeTypeFont::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because FT_Done_FreeType also destroys faces still open and would leave
    // this pointer dangling. The null checks cover a constructor that threw partway.
    ~Handles() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// handles_ is already a complete member when the body runs, so any throw below still releases what
// FreeType has opened.
FreeTypeFont::FreeTypeFont(const std::string& path, std::optional<int32_t> sizePixels,
                           int32_t cellHeight)
    : handles_(std::make_unique<Handles>()), path_(path) {
    if (const FT_Error error = FT_Init_FreeType(&handles_->library)) {
        throw FontError("Cannot start FreeType: " + Reason(error));
    }
    if (const FT_Error error = FT_New_Face(handles_->library, path.c_str(), 0, &handles_->face)) {
        throw FontError(path +
                        " is not a font this tool reads: it is no PSF font or PNG sheet, "
                        "and FreeType cannot open it (" +
                        Reason(error) + ")");
    }
    FT_Face face = handles_->face;
    // FreeType selects a Unicode map by itself when it finds one. Otherwise the first map listed
    // is used, so that lookups have a map to search.
    if (face->charmap == nullptr && face->num_charmaps > 0) {
        FT_Set_Charmap(face, face->charmaps[0]);
    }
    const std::string format = FT_Get_Font_Format(face);
    const std::string family = face->family_name != nullptr ? face->family_name : "unnamed";
    if (FT_IS_SCALABLE(face)) {
        int32_t size = sizePixels.value_or(0);
        // A size asked for skips this search and is not compared with the cell's height; FitGlyphs
        // clips what falls outside.
        if (!sizePixels) {
            // The largest size whose line (ascent + descent) fits the cell's height.
            for (int32_t tryPixels = 2 * cellHeight; tryPixels > 0; --tryPixels) {
                // Going downwards makes the first fit the largest. For a 16-row cell the search
                // starts at 32; if 14 px needs 17 rows and 13 px needs 16, it stops at 13.
                if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(tryPixels)) == 0 &&
                    Pixels(face->size->metrics.ascender - face->size->metrics.descender) <=
                        cellHeight) {
                    size = tryPixels;
                    break;
                }
            }
        }
        // Size 0 means the search found nothing, and a requested size of zero or less ends here
        // too. The call sets the size for the case that skipped the search.
        if (size <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
            throw FontError("No size of " + path + " fits " + std::to_string(cellHeight) + " rows");
        }
        description_ = format + ", " + family + " rendered at " + std::to_string(size) + " px";
    } else {
        const int strike = PickStrike(face, sizePixels, cellHeight);
        if (strike < 0 || FT_Select_Size(face, strike) != 0) {
            throw FontError(path + " has no bitmap strike of " +
                            std::to_string(sizePixels.value_or(0)) + " pixels");
        }
        description_ = format + ", " + family + " " +
                       std::to_string(Pixels(face->size->metrics.max_advance)) + " x " +
                       std::to_string(face->available_sizes[strike].height) + " bitmaps";
    }
    // The metrics follow the active size, so this has to come after the size is set.
    ascent_ = Pixels(face->size->metrics.ascender);
}

// Defaulted here, where Handles is complete, because unique_ptr needs the full type to delete it.
FreeTypeFont::~FreeTypeFont() = default;

bool FreeTypeFont::UnicodeCodes() const {
    const FT_CharMap map = handles_->face->charmap;
    return map != nullptr && map->encoding == FT_ENCODING_UNICODE;
}

std::optional<uint32_t> FreeTypeFont::LowestCode() const {
    FT_UInt index = 0;
    const FT_ULong code = FT_Get_First_Char(handles_->face, &index);
    // Only the index tells an empty map, since 0 can also be a real code.
    if (index == 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(code);
}

// Each load overwrites the face's one glyph slot, so the pixels are copied out before returning.
// Although const, the method changes the face, so calls on one object must not overlap.
std::optional<SourceGlyph> FreeTypeFont::Glyph(uint32_t code) const {
    FT_Face face = handles_->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) {
        return std::nullopt;
    }
    // Monochrome only: the hinter for black and white, no anti-aliasing anywhere.
    if (const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)) {
        throw FontError("FreeType cannot load the glyph for code " + std::to_string(code) + " of " +
                        path_ + ": " + Reason(error));
    }
    // A strike's glyph arrives as a bitmap already; an outline still has to be rendered.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        if (const FT_Error error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
            throw FontError("FreeType cannot render the glyph for code " + std::to_string(code) +
                            " of " + path_ + ": " + Reason(error));
        }
    }
    SourceGlyph glyph;
    glyph.bitmap = CopyBitmap(face->glyph->bitmap);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    return glyph;
}

} // namespace zemlo
