/*
 * Keeps one installed login item pointer and forwards registration to it. mainApp() ends the
 * process through qFatal when used before setMainApp().
 */
#include "services/LaunchAtLogin.h"

#include "platform/LoginItem.h"

#include <QtGlobal>

namespace tellhaven::LaunchAtLogin {

namespace {
LoginItem* installed = nullptr;
}  // namespace

LoginItem& mainApp() {
    if (!installed) qFatal("LaunchAtLogin::mainApp() was used before setMainApp()");
    return *installed;
}

void setMainApp(LoginItem* item) { installed = item; }

bool set(bool on) { return on ? mainApp().register_() : mainApp().unregister(); }

}  // namespace tellhaven::LaunchAtLogin
