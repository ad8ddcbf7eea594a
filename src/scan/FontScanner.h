#pragma once

#include "model/GlyphLayout.h"

// Std
#include <cstdint>
#include <functional>
#include <vector>

namespace zemlo {
class ImageReader;
}

namespace zemlo::scan {

// A table of glyphs found in an image: its first glyph's offset, its layout and its length.
struct FoundFont {
    int64_t offset = 0;
    GlyphLayout layout = GlyphLayout::Ord(1, 16);
    int64_t glyphs = 0;
    double score = 0; // 0..1: how surely this is a font table

    [[nodiscard]] int64_t End() const { return offset + glyphs * layout.ByteCount(); }
};

struct ScanOptions {
    unsigned threads = 0; // 0 = all cores
};

// Called now and then (on the calling thread) with the bytes done and the total, and once more
// with both equal at the end. Returning false cancels the scan: it then returns, sorted, the
// fonts found in the parts of the image scanned so far, and never throws for it.
using ScanProgress = std::function<bool(int64_t done, int64_t total)>;

// Every table of 16 glyphs or more in one of the editor's layouts (Ord 8-32 x 6-42, Sub), sorted
// by offset, one per table. Reads the image in chunks on worker threads: memory does not grow
// with the file's size. Throws ImageError when a read fails.
std::vector<FoundFont> ScanImage(const ImageReader& image, const ScanOptions& options = {},
                                 const ScanProgress& progress = {});

} // namespace zemlo::scan
