#pragma once

#include "model/EditorState.h"
#include "views/ImageControl.h"

class QCheckBox;
class QLineEdit;

namespace zemlo {

class Dialogs;
class RadioGroup;

// What the navigation and format handlers reach of the main window: the state, the controls
// they read or write, and the redraws. The main window implements it.
class FormHost {
public:
    virtual ~FormHost() = default;

    [[nodiscard]] virtual EditorState& State() = 0;
    [[nodiscard]] virtual QLineEdit& PageField() = 0;    // Edit1
    [[nodiscard]] virtual QLineEdit& HeightField() = 0;  // Edit2
    [[nodiscard]] virtual RadioGroup& WidthGroup() = 0;  // RadioGroup1
    [[nodiscard]] virtual RadioGroup& HeightGroup() = 0; // RadioGroup2
    [[nodiscard]] virtual QCheckBox& SubTitleBox() = 0;  // CheckBox1
    [[nodiscard]] virtual Dialogs& ModalDialogs() = 0;
    [[nodiscard]] virtual ImageControl& EditorImage() = 0; // Image3
    [[nodiscard]] virtual TextSink& PointerStatus() = 0;   // Label2

public:                          // redraws
    virtual void ClickSet() = 0; // a programmatic click on "Set"
    virtual void RedrawPreview() = 0;
    virtual void RedrawEditor() = 0;
    virtual void RedrawMemoryView() = 0; // from PageAddress, not from the page field
};

} // namespace zemlo
