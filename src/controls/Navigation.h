#pragma once

#include "controls/FormHost.h"

namespace zemlo::controls {

// "+" / "-": the page by 96 * H bytes, from the page stored by the last "Set" (a typed, unapplied
// address is replaced); then "Set".
void Button3Click(FormHost& form);
void Button4Click(FormHost& form);
// "+1" / "-1": page and glyph by one byte; then "Set", preview, editor.
void Button5Click(FormHost& form);
void Button6Click(FormHost& form);
// "<<" / ">>": the glyph by H * W bytes; then preview, editor.
void Button7Click(FormHost& form);
void Button8Click(FormHost& form);
// "<" / ">": the glyph by H bytes; then preview, editor.
void Button9Click(FormHost& form);
void Button10Click(FormHost& form);

} // namespace zemlo::controls
