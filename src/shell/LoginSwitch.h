#pragma once

class QCheckBox;
class QWidget;

namespace tellhaven {

// "Open Tellhaven when I log in": shows whether the login item is enabled when it is made, and a
// user's change registers or unregisters it; a change the system refuses is set back to what the
// system reports.
QCheckBox* makeLoginSwitch(QWidget* parent = nullptr);

}  // namespace tellhaven
