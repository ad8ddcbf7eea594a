/*
 * Sets the format and page controls from code in such a way that the handlers of a user's own
 * action run and update the state. ChooseFormat settles "SubTitle" first, because its handler
 * changes the layout and the enabled controls that the width and height choices then build on.
 */
#include "controls/FormatChoice.h"

#include "controls/GlyphFormat.h"
#include "model/Address.h"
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

// "SubTitle" to `checked` as a click on the box does: the box changes, then its handler runs.
void SetSubTitle(FormHost& form, bool checked) {
    if (form.SubTitleBox().isChecked() != checked) {
        form.SubTitleBox().setChecked(checked);
        CheckBox1Click(form);
    }
}

// A preset is chosen by its position: 24 selects item 2. Any other height, such as 26, goes into
// the field first, because the handler that selecting "Custom" starts reads the field.
void ChooseHeight(FormHost& form, int32_t height) {
    for (std::size_t i = 0; i < kPresetHeights.size(); ++i) {
        if (kPresetHeights[i] == height) {
            form.HeightGroup().SetItemIndex(static_cast<int>(i));
            return;
        }
    }
    form.HeightField().setText(QString::number(height));
    if (form.HeightGroup().ItemIndex() == kCustomItem) {
        char enter = '\r'; // "Custom" is selected already: only Enter applies a new value
        Edit2KeyPress(form, enter);
    } else {
        form.HeightGroup().SetItemIndex(kCustomItem);
    }
}

} // namespace

void ChooseFormat(FormHost& form, const FormatChoice& choice) {
    if (choice.subtitle) {
        SetSubTitle(form, true);
        return;
    }
    SetSubTitle(form, false);
    // Items count byte columns from zero: 8 pixels is item 0, 24 pixels item 2.
    form.WidthGroup().SetItemIndex(choice.widthPixels / 8 - 1);
    ChooseHeight(form, choice.height);
}

void GoToAddress(FormHost& form, int32_t address) {
    EditorState& state = form.State();
    form.PageField().setText(QString::fromStdString(FormatAddress(address, 8)));
    form.ClickSet();
    state.SelectedColumn = 0;
    state.SelectedRow = 0;
    // Taken after "Set", so the glyph starts at the page address the state really holds.
    state.SymbolAddress = state.PageAddress;
    form.RedrawPreview();
    form.RedrawEditor();
}

} // namespace zemlo::controls
