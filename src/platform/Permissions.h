#pragma once

#include <functional>

namespace tellhaven {

enum class PermissionStatus { notDetermined, denied, restricted, authorized };

// What the user has allowed this application. Accessibility trust is the Accessibility service's.
class Permissions {
public:
    virtual ~Permissions() = default;
    virtual PermissionStatus microphone() = 0;
    // Asks the user while the microphone question is undecided; answers once, on any thread.
    virtual void requestMicrophone(std::function<void(bool granted)> answer) = 0;
};

}  // namespace tellhaven
