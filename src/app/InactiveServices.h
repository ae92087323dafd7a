#pragma once

#include "app/StartPromptController.h"
#include "services/CalendarWatcher.h"
#include "services/CallWatcher.h"
#include "services/DockBouncer.h"
#include "services/MicWatcher.h"
#include "services/Notifier.h"
#include "shell/MenuBarController.h"
#include "shell/UpdateController.h"

namespace tellhaven {

// Services whose own pieces are not built yet. Each does nothing, so that the model runs without
// them; each goes when its real implementation lands.

// Sees no call.
class InactiveCallWatcher final : public CallWatcher {
public:
    void reset() override {}
    void sample() override {}
    bool sawClue() const override { return false; }
};

// Never draws attention.
class InactiveDockBouncer final : public DockBouncer {
public:
    void start() override {}
    void stop() override {}
};

// Never reports a call application on the microphone.
class InactiveMicWatcher final : public MicWatcher {
public:
    void start() override {}
};

// Never reports a meeting.
class InactiveCalendarWatcher final : public CalendarWatcher {
public:
    void start() override {}
    Task<bool> requestAccess() override { co_return false; }
};

// Posts and withdraws nothing, so no action ever comes back.
class InactiveNotifier final : public Notifier {
public:
    void setup() override {}
    void clear(const QString&) override {}
    void requestAuthorizationIfNeeded() override {}
};

// Checks for nothing.
class InactiveUpdateController final : public UpdateController {
public:
    void startIfEnabled() override {}
};

// Shows no offer card.
class InactiveStartPrompt final : public StartPromptController {
public:
    void show(const Prompt&, std::function<void()>, std::function<void(const QString&)>) override {}
    void hide() override {}
};

// Shows no menu-bar item.
class InactiveMenuBar final : public MenuBarController {
public:
    void apply() override {}
    void refresh() override {}
};

}  // namespace tellhaven
