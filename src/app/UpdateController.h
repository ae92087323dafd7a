#pragma once

namespace tellhaven {

// Software updates: the updater is made when first needed; its automatic checks follow the
// `updateChecks` preference. Main thread only.
class UpdateController {
public:
    virtual ~UpdateController() = default;

    // The application's instance, installed once by main(); tests build their own.
    static UpdateController& shared();
    static void setShared(UpdateController* instance);

    // Stores `updateChecks` and switches the updater's automatic checks; switching them off makes
    // no updater.
    virtual void setAutomaticChecks(bool on) = 0;
    // Checks now, with the updater's own windows.
    virtual void checkForUpdates() = 0;
    // At start-up: switches automatic checks on when `updateChecks` is true; otherwise makes nothing.
    virtual void startIfEnabled() = 0;
};

}  // namespace tellhaven
