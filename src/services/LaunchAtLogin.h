#pragma once

namespace tellhaven {

class LoginItem;

// Whether the application opens when the user logs in. It keeps no state: the login item's status
// lives in the system, and callers read it there.
namespace LaunchAtLogin {

// The application's own login item; installed once by main() or a test.
LoginItem& mainApp();
void setMainApp(LoginItem* item);

// Registers the login item, or unregisters it; false when the system refused. The failure is
// neither shown nor logged: the caller reads the status again.
bool set(bool on);

}  // namespace LaunchAtLogin

}  // namespace tellhaven
