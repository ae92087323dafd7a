#pragma once

#include "app/StartPromptController.h"
#include "app/UpdateController.h"
#include "panels/PanelWindow.h"
#include "platform/AppActivation.h"
#include "services/CalendarWatcher.h"
#include "services/CallWatcher.h"
#include "services/MicWatcher.h"
#include "shell/MenuBarController.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tellhaven {

// Stand-ins for the services the model calls: each records what it was asked and answers as
// the test sets it.

class FakeCallWatcher final : public CallWatcher {
public:
    void reset() override {
        ++resets;
        clue = false;
    }
    void sample() override { ++samples; }
    bool sawClue() const override { return clue; }

    int resets = 0;
    int samples = 0;
    bool clue = false;
};

class FakeStartPrompt final : public StartPromptController {
public:
    void show(const Prompt& prompt, std::function<void()> record,
              std::function<void(const QString&)> never) override {
        shown = prompt;
        onRecord = std::move(record);
        onNever = std::move(never);
    }
    void hide() override {
        ++hides;
        shown.reset();
    }

    std::optional<Prompt> shown;
    std::function<void()> onRecord;
    std::function<void(const QString&)> onNever;
    int hides = 0;
};

class FakeMicWatcher final : public MicWatcher {
public:
    void start() override { ++starts; }
    int starts = 0;
};

class FakeCalendarWatcher final : public CalendarWatcher {
public:
    void start() override { ++starts; }
    Task<bool> requestAccess() override {
        ++accessRequests;
        co_return granted;
    }
    int starts = 0;
    int accessRequests = 0;
    bool granted = true;
};

class FakeUpdateController final : public UpdateController {
public:
    void setAutomaticChecks(bool on) override { automaticChecks.push_back(on); }
    void checkForUpdates() override { ++checks; }
    void startIfEnabled() override { ++starts; }
    std::vector<bool> automaticChecks;
    int checks = 0;
    int starts = 0;
};

class FakeMenuBar final : public MenuBarController {
public:
    void apply() override { ++applies; }
    void refresh() override { ++refreshes; }
    int applies = 0;
    int refreshes = 0;
};

class FakePanelWindow final : public PanelWindow {
public:
    bool isVisible() const override { return visible; }
    void orderFrontRegardless() override {
        visible = true;
        ++frontOrders;
    }
    void makeKeyAndOrderFront() override {
        visible = true;
        key = true;
        ++keyOrders;
    }
    void orderOut() override {
        visible = false;
        key = false;
    }

    bool visible = true;
    bool key = false;
    int frontOrders = 0;
    int keyOrders = 0;
};

class FakeAppActivation final : public AppActivation {
public:
    bool isActive() const override { return active; }
    void activate() override {
        ++activations;
        setActive(true);
    }
    Subscription observe(std::function<void()> changed) override { return observers_.observe(std::move(changed)); }

    // The user brings the application forward, or leaves it.
    void setActive(bool now) {
        if (now == active) return;
        active = now;
        observers_.notify();
    }

    bool active = false;
    int activations = 0;

private:
    Observers observers_;
};

}  // namespace tellhaven
