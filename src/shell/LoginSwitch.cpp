#include "shell/LoginSwitch.h"

#include "platform/LoginItem.h"
#include "services/LaunchAtLogin.h"

#include <QCheckBox>

namespace tellhaven {

namespace {

bool enabled() { return LaunchAtLogin::mainApp().status() == LoginItem::Status::enabled; }

}  // namespace

QCheckBox* makeLoginSwitch(QWidget* parent) {
    auto* login = new QCheckBox("Open Tellhaven when I log in", parent);
    login->setObjectName("launchAtLogin");
    login->setChecked(enabled());
    QObject::connect(login, &QCheckBox::clicked, login, [login](bool on) {
        if (LaunchAtLogin::set(on)) return;
        const bool now = enabled();
        if (now == login->isChecked()) return;
        // Setting the switch back is a change of its own: it asks the system once more.
        login->setChecked(now);
        LaunchAtLogin::set(now);
    });
    return login;
}

}  // namespace tellhaven
