#pragma once

class QWidget;

namespace zemlo {

// Places a window at the centre of the whole desktop (all screens together), by its outer size;
// a negative place becomes 0.
void CentreOnDesktop(QWidget& window);

} // namespace zemlo
