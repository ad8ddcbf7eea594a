// Renders characters of a TrueType face at 1 bit into fixed cells, for the scan evaluation.
// Usage: render_ttf FONT PIXEL_SIZE CELL_WIDTH CELL_HEIGHT FIRST_CODE COUNT
// Prints one line per glyph row, '1' for a set pixel and '0' for a clear one, glyph after glyph.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) {
            std::fprintf(stderr, "render_ttf: FreeType does not start\n");
            std::exit(1);
        }
    }
    ~Library() { FT_Done_FreeType(handle); }
};

struct Face {
    FT_Face handle = nullptr;
    Face(FT_Library library, const char* name) {
        if (FT_New_Face(library, name, 0, &handle) != 0) {
            std::fprintf(stderr, "render_ttf: cannot open %s\n", name);
            std::exit(1);
        }
    }
    ~Face() { FT_Done_Face(handle); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: render_ttf FONT PIXEL_SIZE CELL_WIDTH CELL_HEIGHT FIRST COUNT\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const long first = std::atol(argv[5]);
    const long count = std::atol(argv[6]);
    const Library library;
    const Face face(library.handle, argv[1]);
    // The largest size up to PIXEL_SIZE whose ascender and descender fit the cell's height.
    long ascender = 0;
    long descender = 0;
    for (int pixels = size; pixels > 4; --pixels) {
        FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(pixels));
        ascender = face.handle->size->metrics.ascender >> 6;
        descender = -(face.handle->size->metrics.descender >> 6);
        if (ascender + descender <= height) {
            break;
        }
    }
    // The baseline sits so that ascender and descender share the cell's spare rows.
    const long baseline = ascender + (height - ascender - descender) / 2;
    for (long code = first; code < first + count; ++code) {
        std::vector<std::string> cell(static_cast<std::size_t>(height), std::string(width, '0'));
        // A code without a glyph in the face stays blank, as a firmware font leaves it.
        const FT_UInt index = FT_Get_Char_Index(face.handle, static_cast<FT_ULong>(code));
        if (index != 0 &&
            FT_Load_Glyph(face.handle, index,
                          FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
            const FT_GlyphSlot slot = face.handle->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const long left = slot->bitmap_left + (width - (slot->advance.x >> 6)) / 2;
            for (unsigned y = 0; y < bitmap.rows; ++y) {
                const long row = baseline - slot->bitmap_top + static_cast<long>(y);
                if (row < 0 || row >= height) {
                    continue;
                }
                const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
                for (unsigned x = 0; x < bitmap.width; ++x) {
                    const long column = left + static_cast<long>(x);
                    if (column >= 0 && column < width && (line[x / 8] & (0x80 >> (x % 8))) != 0) {
                        cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = '1';
                    }
                }
            }
        }
        for (const std::string& row : cell) {
            std::puts(row.c_str());
        }
    }
    return 0;
}
