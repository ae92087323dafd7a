/*
 * Persists the automatic-check choice under "updateChecks" and passes it to an updater made by the
 * factory. The updater is created and started the first time anything needs it, and is kept from
 * then on.
 */
#include "shell/StandardUpdateController.h"

#include "platform/Preferences.h"

namespace tellhaven {

StandardUpdateController::StandardUpdateController(Preferences& preferences,
                                                   std::function<std::unique_ptr<Updater>()> makeUpdater)
    : preferences_(preferences), makeUpdater_(std::move(makeUpdater)) {}

Updater& StandardUpdateController::updater() {
    if (!updater_) {
        updater_ = makeUpdater_();
        // Started exactly once, right after it is made.
        updater_->start();
    }
    return *updater_;
}

void StandardUpdateController::setAutomaticChecks(bool on) {
    preferences_.setValue(QStringLiteral("updateChecks"), on);
    // Turning checks on may create the updater, but turning them off only reaches one that already
    // exists, so disabling never builds it.
    if (on)
        updater().setAutomaticallyChecksForUpdates(true);
    else if (updater_)
        updater_->setAutomaticallyChecksForUpdates(false);
}

void StandardUpdateController::checkForUpdates() { updater().checkForUpdates(); }

void StandardUpdateController::startIfEnabled() {
    // With the preference off, nothing is created at launch.
    if (preferences_.boolValue(QStringLiteral("updateChecks"))) updater().setAutomaticallyChecksForUpdates(true);
}

}  // namespace tellhaven
