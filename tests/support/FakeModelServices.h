#pragma once

#include "panels/PanelWindow.h"
#include "panels/StartPromptController.h"
#include "platform/AppActivation.h"
#include "services/AudioMeter.h"
#include "services/CalendarWatcher.h"
#include "services/CallWatcher.h"
#include "services/DockBouncer.h"
#include "services/GlobalHotkey.h"
#include "services/MicWatcher.h"
#include "services/Notifier.h"
#include "shell/MenuBarController.h"
#include "shell/UpdateController.h"

#include <QStringList>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tellhaven {

// Stand-ins for the services the model calls: each records what it was asked and answers as
// the test sets it.

class FakeAudioMeter final : public AudioMeter {
public:
    Task<> start() override {
        ++starts;
        listening = true;
        co_return;
    }
    void stop() override {
        ++stops;
        listening = false;
    }
    bool isListening() const override { return listening; }
    double silentFor() const override { return silent; }
    void resetSilence() override { silent = 0; }

    int starts = 0;
    int stops = 0;
    bool listening = false;
    double silent = 0;
};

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

class FakeDockBouncer final : public DockBouncer {
public:
    void start() override { bouncing = true; }
    void stop() override { bouncing = false; }
    bool bouncing = false;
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
    int starts = 0;
};

class FakeNotifier final : public Notifier {
public:
    void setup() override { ++setups; }
    void clear(const QString& id) override { cleared << id; }
    void requestAuthorizationIfNeeded() override { ++authorizationRequests; }

    int setups = 0;
    QStringList cleared;
    int authorizationRequests = 0;
};

// Refuses the combinations in `taken`, as the desktop does for shortcuts other programs hold.
class FakeGlobalHotkey final : public GlobalHotkey {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    bool registerKey(std::uint32_t keyCode, std::uint32_t modifiers) override {
        registrations.push_back({keyCode, modifiers});
        registered.reset();
        if (taken.count({keyCode, modifiers})) return false;
        registered = Pair{keyCode, modifiers};
        return true;
    }
    void unregister() override {
        ++unregistrations;
        registered.reset();
    }

    std::set<Pair> taken;
    std::vector<Pair> registrations;
    int unregistrations = 0;
    std::optional<Pair> registered;
};

class FakeUpdateController final : public UpdateController {
public:
    void startIfEnabled() override { ++starts; }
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
    void activate() override { ++activations; }
    int activations = 0;
};

}  // namespace tellhaven
