/*
 * Reports the microphone as authorized only while PulseAudioServer says a server runs and Qt lists
 * at least one audio input; a request answers synchronously with that status.
 */
#include "platform/linux/DesktopPermissions.h"

#include "platform/linux/PulseAudioServer.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tellhaven {

PermissionStatus DesktopPermissions::microphone() {
    if (!PulseAudioServer::isRunning()) return PermissionStatus::denied;
    return QMediaDevices::audioInputs().isEmpty() ? PermissionStatus::denied : PermissionStatus::authorized;
}

void DesktopPermissions::requestMicrophone(std::function<void(bool granted)> answer) {
    answer(microphone() == PermissionStatus::authorized);
}

}  // namespace tellhaven
