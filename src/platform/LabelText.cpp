/*
 * Sets the text before adjustSize, which measures the text already in place.
 */
#include "platform/LabelText.h"

// Qt
#include <QLabel>

namespace zemlo {

void LabelText::SetText(const std::string& text) {
    label_.setText(QString::fromStdString(text));
    label_.adjustSize();
}

} // namespace zemlo
