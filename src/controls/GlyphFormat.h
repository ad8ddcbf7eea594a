#pragma once

#include "controls/FormHost.h"

namespace zemlo::controls {

// Width group: W = item + 1; then preview, editor. The glyph stays where it is.
void RadioGroup1Click(FormHost& form);
// Height group: a preset, or "Custom" from the custom height field (6 to 42, else a warning and
// 26). The glyph moves to the selected strip under the new height; then "Set", preview, editor.
// A custom text that is no integer ends the handler (and its callers) with that error.
void RadioGroup2Click(FormHost& form);
// Enter in the custom height field applies it; the key goes on to the field unchanged.
void Edit2KeyPress(FormHost& form, char& key);
// "SubTitle": checked, the 16 x 18 subtitle layout at H 36, W 1 with both groups and the field
// disabled; unchecked, back to "ORD" with them enabled and the height applied as it stands.
void CheckBox1Click(FormHost& form);

// The format controls' enabled states as the layout asks: in the subtitle layout both groups
// and the field are disabled; otherwise the groups are enabled and the field exactly when
// "Custom" is selected. After Open, and after an error ended an action half-way.
void SyncFormatControls(FormHost& form);

// The warning for a custom height outside 6..42; the line feed comes before the carriage return.
[[nodiscard]] std::string CustomHeightWarning(const std::string& typed);

} // namespace zemlo::controls
