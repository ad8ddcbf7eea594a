/*
 * Moves the page address, the glyph address or both when a step button is clicked. Each handler
 * only picks a signed step; three helpers add it, with wrapping, and refresh the views that depend
 * on what moved.
 */
#include "controls/Navigation.h"

#include "model/Address.h"
#include "model/Geometry.h"
#include "model/Wrap.h"

// Qt
#include <QLineEdit>

namespace zemlo::controls {

namespace {

// "Set" takes the address from the field, so the field is rewritten first; otherwise the old text
// would be applied over the step.
void ShowPage(FormHost& form) {
    form.PageField().setText(QString::fromStdString(FormatAddress(form.State().PageAddress, 8)));
    form.ClickSet();
}

void StepPage(FormHost& form, int32_t step) {
    EditorState& state = form.State();
    state.PageAddress = WrapAdd(state.PageAddress, step);
    ShowPage(form);
}

void StepPageAndGlyph(FormHost& form, int32_t step) {
    EditorState& state = form.State();
    // Page and glyph move by the same step, so the glyph keeps its distance from the page start.
    state.PageAddress = WrapAdd(state.PageAddress, step);
    state.SymbolAddress = WrapAdd(state.SymbolAddress, step);
    ShowPage(form);
    form.RedrawPreview();
    form.RedrawEditor();
}

void StepGlyph(FormHost& form, int32_t step) {
    EditorState& state = form.State();
    state.SymbolAddress = WrapAdd(state.SymbolAddress, step);
    form.RedrawPreview();
    form.RedrawEditor();
}

} // namespace

void Button3Click(FormHost& form) {
    StepPage(form, PageStep(form.State()));
}

void Button4Click(FormHost& form) {
    // Negated by a wrapping subtraction, in line with the additions. At H 20 the step is 96 * 20 =
    // 1920 bytes back.
    StepPage(form, WrapSub(0, PageStep(form.State())));
}

void Button5Click(FormHost& form) {
    StepPageAndGlyph(form, kByteStep);
}

void Button6Click(FormHost& form) {
    StepPageAndGlyph(form, -kByteStep);
}

void Button7Click(FormHost& form) {
    StepGlyph(form, WrapSub(0, GlyphStep(form.State())));
}

void Button8Click(FormHost& form) {
    StepGlyph(form, GlyphStep(form.State()));
}

void Button9Click(FormHost& form) {
    StepGlyph(form, WrapSub(0, ColumnStep(form.State())));
}

void Button10Click(FormHost& form) {
    StepGlyph(form, ColumnStep(form.State()));
}

} // namespace zemlo::controls
