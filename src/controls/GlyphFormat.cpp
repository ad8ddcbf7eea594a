/*
 * Turns the width, height and "SubTitle" controls into the layout held in the state, then redraws.
 * RadioGroup2Click is the centre: Enter in the custom field and the subtitle box both end in it.
 * Selecting another group item from code runs that group's handler at once, so handlers nest, and
 * the state they read must be set beforehand.
 */
#include "controls/GlyphFormat.h"

#include "model/Geometry.h"
#include "model/IntegerText.h"
#include "platform/Dialogs.h"
#include "platform/RadioGroup.h"

// Std
#include <array>

// Qt
#include <QCheckBox>
#include <QLineEdit>

namespace zemlo::controls {

namespace {

constexpr std::array<int32_t, 4> kPresetHeights{19, 20, 24, 34};
constexpr int kCustomItem = 4;
constexpr int32_t kSmallestHeight = 6;
constexpr int32_t kLargestHeight = 42;
constexpr const char* kFallbackHeight = "26";
constexpr const char* kSubTitleHeight = "36";

void ApplyCustomHeight(FormHost& form) {
    EditorState& state = form.State();
    QLineEdit& field = form.HeightField();
    // The subtitle layout selects "Custom" too, but there the field has to stay disabled.
    if (IsOrdLayout(state)) {
        field.setEnabled(true);
    }
    const std::string typed = field.text().toStdString();
    // Text that is no integer throws here, before the assignment, so the old height stays.
    state.GlyphHeight = TextToInteger(typed);
    if (state.GlyphHeight > kLargestHeight || state.GlyphHeight < kSmallestHeight) {
        // `typed` is a copy, so the warning still quotes the user's text. For "50" the field and
        // the state both end at 26; 6 and 42 themselves are accepted.
        form.ModalDialogs().ShowWarning(CustomHeightWarning(typed));
        field.setText(QString::fromLatin1(kFallbackHeight));
        state.GlyphHeight = TextToInteger(kFallbackHeight);
    }
}

void SetFormatControlsEnabled(FormHost& form, bool enabled) {
    form.HeightGroup().setEnabled(enabled);
    form.WidthGroup().setEnabled(enabled);
    form.HeightField().setEnabled(enabled);
}

} // namespace

std::string CustomHeightWarning(const std::string& typed) {
    return "Value " + typed + " is invalid." + "\n\r" + "Must be between 6 and 42.";
}

void SyncFormatControls(FormHost& form) {
    const bool ord = IsOrdLayout(form.State());
    form.WidthGroup().setEnabled(ord);
    form.HeightGroup().setEnabled(ord);
    form.HeightField().setEnabled(ord && form.HeightGroup().ItemIndex() == kCustomItem);
}

void RadioGroup1Click(FormHost& form) {
    form.State().GlyphWidth = form.WidthGroup().ItemIndex() + 1;
    form.RedrawPreview();
    form.RedrawEditor();
}

void RadioGroup2Click(FormHost& form) {
    EditorState& state = form.State();
    const int item = form.HeightGroup().ItemIndex();
    if (item == kCustomItem) {
        ApplyCustomHeight(form);
    } else if (item >= 0 && item < static_cast<int>(kPresetHeights.size())) {
        state.GlyphHeight = kPresetHeights[static_cast<std::size_t>(item)];
        form.HeightField().setEnabled(false);
    }
    // Has to follow the height change, since the strip's address is worked out from the new
    // height.
    state.SymbolAddress = SelectedStripToGlyph(state);
    form.ClickSet();
    form.RedrawPreview();
    form.RedrawEditor();
}

void Edit2KeyPress(FormHost& form, char& key) {
    if (key == '\r') {
        RadioGroup2Click(form);
    }
}

void CheckBox1Click(FormHost& form) {
    EditorState& state = form.State();
    if (form.SubTitleBox().isChecked()) {
        // Set before the selections, whose nested handlers ask for the layout.
        state.LayoutMode = kLayoutSub;
        // Each selection runs its group's handler inside this statement when the item changes.
        form.HeightGroup().SetItemIndex(kCustomItem);
        form.WidthGroup().SetItemIndex(0);
        // Selecting "Custom" above still read the field's earlier text. The 36 takes effect in the
        // RadioGroup2Click at the end, which runs even if no selection changed.
        form.HeightField().setText(QString::fromLatin1(kSubTitleHeight));
        SetFormatControlsEnabled(form, false);
    } else {
        state.LayoutMode = kLayoutOrd;
        // The items and the field are left alone, so after a subtitle layout the ordinary one
        // starts at "Custom", 36 rows.
        SetFormatControlsEnabled(form, true);
    }
    RadioGroup2Click(form);
}

} // namespace zemlo::controls
