#pragma once

#include "controls/FormHost.h"

// Std
#include <cstdint>

namespace zemlo::controls {

// A glyph format as a user picks it in the window: the subtitle layout, or a width in pixels
// (8, 16, 24, 32) and a height in rows (a preset 19, 20, 24, 34, or any other as Custom).
struct FormatChoice {
    bool subtitle = false;
    int32_t widthPixels = 8;
    int32_t height = 20;
};

// Selects the format through the same controls and handlers a user's choice runs: "SubTitle"
// ticked or cleared, the Width item, the Height item or "Custom" with the height typed into its
// field and applied as Enter applies it. Errors of those handlers (a warning for a height outside
// 6..42) behave as for the user. Controls that already show the choice run nothing.
void ChooseFormat(FormHost& form, const FormatChoice& choice);

// Makes `address` the page address (typed into "Page at" and applied by "Set") and the current
// glyph, as the first strip of the page, and redraws both glyph views.
void GoToAddress(FormHost& form, int32_t address);

} // namespace zemlo::controls
