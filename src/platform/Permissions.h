#pragma once

namespace tellhaven {

enum class PermissionStatus { notDetermined, denied, restricted, authorized };

// What the user has allowed this application. Accessibility trust is the Accessibility service's.
class Permissions {
public:
    virtual ~Permissions() = default;
    virtual PermissionStatus microphone() = 0;
};

}  // namespace tellhaven
