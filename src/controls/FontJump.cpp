/*
 * Moves the editor from the current glyph to the nearest font that starts before or after it. The
 * first jump scans the whole open image and leaves the sorted list in the caller's cache; later
 * jumps only search that list. The font found is then shown in two steps, format first and address
 * second, because applying a height recomputes the current glyph from the selected strip. A scan
 * that is cancelled or fails leaves the cache empty, so the next jump scans again.
 */
#include "controls/FontJump.h"

#include "model/EditorError.h"
#include "model/ImageError.h"
#include "model/ImageFile.h"
#include "platform/Dialogs.h"

// Std
#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace zemlo::controls {

namespace {

// The editor's addresses are signed 32-bit numbers, so 2147483647 is the last offset that fits
// one.
constexpr int64_t kLastAddress = std::numeric_limits<int32_t>::max();

bool IsAddressable(const scan::FoundFont& font) {
    return font.offset >= 0 && font.offset <= kLastAddress;
}

// Opens the very file the editor holds, through its descriptor: its name may have been renamed
// or removed by another program meanwhile, or now name another file. Reading needs no lock, so
// the editor's own exclusive one is no obstacle.
std::unique_ptr<ImageReader> ReaderOf(const FontImageFile& file) {
    const std::string held = "/proc/self/fd/" + std::to_string(file.Descriptor());
    try {
        return std::make_unique<ImageReader>(held);
    } catch (const ImageError& error) {
        // The reader's message may quote the /proc path, which tells the user nothing, so that
        // path is replaced by the file's own name. A message without it passes unchanged.
        std::string message = error.what();
        const std::size_t at = message.find(held);
        if (at != std::string::npos) {
            message.replace(at, held.size(), file.Name());
        }
        throw EditorError(message);
    }
}

// Every font in the open image, or none when the user cancelled the scan.
std::optional<std::vector<scan::FoundFont>> ScanOpenImage(const FontImageFile& file,
                                                          Dialogs& dialogs) {
    const std::unique_ptr<ImageReader> image = ReaderOf(file);
    const std::unique_ptr<ProgressReport> progress =
        dialogs.StartProgress("Looking for fonts in " + file.Name() + "\u2026");
    bool cancelled = false;
    // The list that comes back does not say whether it is complete, so the callback both stops the
    // scan by returning false and keeps that answer in `cancelled` for the check below.
    const auto report = [&](int64_t done, int64_t total) {
        cancelled = !progress->Report(done, total);
        return !cancelled;
    };
    try {
        std::vector<scan::FoundFont> fonts = scan::ScanImage(*image, {}, report);
        if (cancelled) {
            return std::nullopt; // a partial result would hide the fonts not reached yet
        }
        return fonts;
    } catch (const ImageError& error) {
        throw EditorError(error.what());
    }
}

std::string NoFontText(const std::vector<scan::FoundFont>& fonts, const std::string& name) {
    if (fonts.empty()) {
        return "No font was found in " + name + ".";
    }
    return "The fonts found in " + name +
           " all lie beyond 2 GiB, out of the editor's reach (zemlofont-tool scan lists them).";
}

} // namespace

std::optional<scan::FoundFont> FontBeside(const std::vector<scan::FoundFont>& fonts, int32_t symbol,
                                          JumpDirection direction) {
    // A font starting exactly at `symbol` matches neither way, so repeated jumps keep moving. With
    // fonts at 100, 500 and 900 and `symbol` 500, Next gives 900 and Previous 100.
    if (direction == JumpDirection::Next) {
        const auto next = std::find_if(fonts.begin(), fonts.end(), [&](const scan::FoundFont& f) {
            return f.offset > symbol && IsAddressable(f);
        });
        return next != fonts.end() ? std::optional(*next) : std::nullopt;
    }
    // Searched from the back, so the first match is the highest offset below `symbol`.
    const auto previous = std::find_if(fonts.rbegin(), fonts.rend(), [&](const scan::FoundFont& f) {
        return f.offset < symbol && IsAddressable(f);
    });
    return previous != fonts.rend() ? std::optional(*previous) : std::nullopt;
}

FormatChoice FormatOfLayout(const GlyphLayout& layout) {
    return FormatChoice{layout.IsSub(), layout.Width(), layout.Rows()};
}

void JumpToFont(FormHost& form, FontCache& cache, JumpDirection direction) {
    EditorState& state = form.State();
    if (!state.FontFile) {
        return;
    }
    // An absent list means "not scanned yet", an empty one "scanned, nothing found": the empty
    // list is kept, and the next jump goes straight to the message.
    if (!cache.fonts) {
        cache.fonts = ScanOpenImage(*state.FontFile, form.ModalDialogs());
        if (!cache.fonts) {
            return;
        }
    }
    const std::vector<scan::FoundFont>& fonts = *cache.fonts;
    // Asked before the search, so that "No font after" or "before" is shown only for an image that
    // does hold a reachable font.
    if (std::none_of(fonts.begin(), fonts.end(), IsAddressable)) {
        form.ModalDialogs().ShowMessage(NoFontText(fonts, state.FontFile->Name()));
        return;
    }
    const std::optional<scan::FoundFont> target = FontBeside(fonts, state.SymbolAddress, direction);
    if (!target) {
        form.ModalDialogs().ShowMessage(direction == JumpDirection::Next
                                            ? "No font after the current glyph."
                                            : "No font before the current glyph.");
        return;
    }
    ChooseFormat(form, FormatOfLayout(target->layout));
    // The cast loses nothing, since FontBeside returns only offsets from 0 to kLastAddress.
    GoToAddress(form, static_cast<int32_t>(target->offset));
}

} // namespace zemlo::controls
