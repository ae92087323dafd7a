#include "shell/LoginSwitch.h"

#include "platform/LoginItem.h"
#include "services/LaunchAtLogin.h"

namespace tellhaven {

namespace {

bool enabled() { return LaunchAtLogin::mainApp().status() == LoginItem::Status::enabled; }

}  // namespace

LoginSwitch::LoginSwitch(QWidget* parent) : QCheckBox("Open Tellhaven when I log in", parent) {
    setObjectName("launchAtLogin");
    setChecked(enabled());
    // Only a user's click: reading the system back is no change to make.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (LaunchAtLogin::set(on)) return;
        const bool now = enabled();
        if (now == isChecked()) return;
        // Setting the switch back is a change of its own: it asks the system once more.
        setChecked(now);
        LaunchAtLogin::set(now);
    });
}

void LoginSwitch::showEvent(QShowEvent* event) {
    setChecked(enabled());
    QCheckBox::showEvent(event);
}

}  // namespace tellhaven
