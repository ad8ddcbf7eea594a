#pragma once

#include "controls/FormHost.h"
#include "controls/FormatChoice.h"
#include "model/GlyphLayout.h"
#include "scan/FontScanner.h"

// Std
#include <cstdint>
#include <optional>
#include <vector>

namespace zemlo::controls {

// The fonts found in the open image by its first jump; none until then. It belongs to the file
// that is open: the window forgets it at every Open, so a new file is always scanned afresh.
struct FontCache {
    std::optional<std::vector<scan::FoundFont>> fonts;
};

enum class JumpDirection { Next, Previous };

// F3 (Next) and Shift+F3 (Previous): the format of the next font after the current glyph, or of
// the last one before it, is selected through the user's own handlers, and its first glyph becomes
// the page address and the current glyph. The first jump in a file scans it, with a progress
// dialog when that takes longer than a moment; Cancel there changes nothing and keeps nothing.
// When there is no such font, a message box says so and nothing changes. With no file open it
// does nothing.
void JumpToFont(FormHost& form, FontCache& cache, JumpDirection direction);

// The font a jump from the glyph at `symbol` goes to: the first that starts after it (Next) or the
// last that starts before it (Previous), of those the editor can address (below 2 GiB). `fonts`
// is sorted by offset.
[[nodiscard]] std::optional<scan::FoundFont> FontBeside(const std::vector<scan::FoundFont>& fonts,
                                                        int32_t symbol, JumpDirection direction);

// The choice of the format controls that shows glyphs of `layout`.
[[nodiscard]] FormatChoice FormatOfLayout(const GlyphLayout& layout);

} // namespace zemlo::controls
