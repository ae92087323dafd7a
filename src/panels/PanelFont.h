#pragma once

#include <QFont>

namespace tellhaven {

// The system font at `size` layout units, the units every panel size is given in. Qt sizes fonts
// in points of 1/72 inch against a logical 96 dots per inch, so the size is converted once here.
QFont panelFont(double size, QFont::Weight weight = QFont::Normal);

}  // namespace tellhaven
