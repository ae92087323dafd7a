#pragma once

#include "services/DockBouncer.h"
#include "services/Notifier.h"
#include "shell/MenuBarController.h"

namespace tellhaven {

// Services whose own pieces are not built yet. Each does nothing, so that the model runs without
// them; each goes when its real implementation lands.

// Never draws attention.
class InactiveDockBouncer final : public DockBouncer {
public:
    void start() override {}
    void stop() override {}
};

// Posts and withdraws nothing, so no action ever comes back.
class InactiveNotifier final : public Notifier {
public:
    void setup() override {}
    void clear(const QString&) override {}
    void requestAuthorizationIfNeeded() override {}
    void post(const Request&) override {}
};

// Shows no menu-bar item.
class InactiveMenuBar final : public MenuBarController {
public:
    void apply() override {}
    void refresh() override {}
};

}  // namespace tellhaven
