#pragma once

#include <QCheckBox>

namespace tellhaven {

// "Open Tellhaven when I log in": shows whether the login item is enabled each time it comes on
// screen, since another window may have switched it meanwhile; a user's change registers or
// unregisters it, and a change the system refuses is set back to what the system reports.
class LoginSwitch final : public QCheckBox {
public:
    explicit LoginSwitch(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace tellhaven
