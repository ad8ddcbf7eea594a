#pragma once

#include "views/ImageControl.h"

class QLabel;

namespace zemlo {

// A label as a view writes to it: plain text, and the label sizes itself to the text.
class LabelText : public TextSink {
public:
    explicit LabelText(QLabel& label) : label_(label) {}
    void SetText(const std::string& text) override;

private:
    QLabel& label_;
};

} // namespace zemlo
