#pragma once

namespace zemlo {

class TForm1;
class TForm2;

// Names and descriptions a screen reader announces, from each control's caption and role, so
// that the controls can be told apart by ear ("+" alone says nothing). Labels whose text
// changes keep the text itself as their name.
void NameControlsForScreenReaders(TForm1& form);
void NameControlsForScreenReaders(TForm2& form);

} // namespace zemlo
