#include "platform/linux/DesktopPermissions.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tellhaven {

PermissionStatus DesktopPermissions::microphone() {
    return QMediaDevices::audioInputs().isEmpty() ? PermissionStatus::denied : PermissionStatus::authorized;
}

void DesktopPermissions::requestMicrophone(std::function<void(bool granted)> answer) {
    answer(microphone() == PermissionStatus::authorized);
}

}  // namespace tellhaven
