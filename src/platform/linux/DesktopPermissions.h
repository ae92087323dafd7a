#pragma once

#include "platform/Permissions.h"

namespace tellhaven {

// What this desktop allows. It asks no questions about the microphone: a program may use any
// input device there is, so the microphone counts as allowed exactly while one exists.
class DesktopPermissions final : public Permissions {
public:
    // Without an input device: denied, so that a request opens the desktop's microphone settings.
    PermissionStatus microphone() override;
    // Answers at once with the present status.
    void requestMicrophone(std::function<void(bool granted)> answer) override;
};

}  // namespace tellhaven
