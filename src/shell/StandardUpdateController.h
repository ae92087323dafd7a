#pragma once

#include "app/UpdateController.h"
#include "shell/Updater.h"

#include <functional>
#include <memory>

namespace tellhaven {

class Preferences;

// The update controller over our own updater, which it makes and starts when first needed and
// keeps for the life of the application.
class StandardUpdateController final : public UpdateController {
public:
    StandardUpdateController(Preferences& preferences, std::function<std::unique_ptr<Updater>()> makeUpdater);

    void setAutomaticChecks(bool on) override;
    void checkForUpdates() override;
    void startIfEnabled() override;

    // None until first needed.
    Updater* existingUpdater() const { return updater_.get(); }

private:
    Updater& updater();

    Preferences& preferences_;
    std::function<std::unique_ptr<Updater>()> makeUpdater_;
    std::unique_ptr<Updater> updater_;
};

}  // namespace tellhaven
