#pragma once

#include "platform/Permissions.h"

namespace tellhaven {

// Permissions a test switches at will.
class FakePermissions final : public Permissions {
public:
    PermissionStatus microphoneStatus = PermissionStatus::authorized;
    PermissionStatus microphone() override { return microphoneStatus; }
};

}  // namespace tellhaven
