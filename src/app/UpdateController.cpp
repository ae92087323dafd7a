/*
 * Holds the process-wide UpdateController pointer; shared() stops the process with qFatal until
 * setShared() has installed one.
 */
#include "app/UpdateController.h"

#include <QtGlobal>

namespace tellhaven {

namespace {
UpdateController* sharedInstance = nullptr;
}  // namespace

UpdateController& UpdateController::shared() {
    if (!sharedInstance) qFatal("UpdateController::shared() was used before setShared()");
    return *sharedInstance;
}

void UpdateController::setShared(UpdateController* instance) { sharedInstance = instance; }

}  // namespace tellhaven
