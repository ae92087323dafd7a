/*
 * Test doubles for the services the model drives. Each override counts or records its call and
 * answers from public fields that the test sets. The panel keeps its own frame and reports resizes
 * and moves at once through the callbacks it was given. The activation double notifies its
 * observers only when the active state really changes.
 */
#pragma once

#include "app/StartPromptController.h"
#include "app/UpdateController.h"
#include "app/PanelWindow.h"
#include "platform/AppActivation.h"
#include "services/CalendarWatcher.h"
#include "services/CallWatcher.h"
#include "services/MicWatcher.h"
#include "app/MenuBarController.h"

#include <QRect>
#include <QStringList>

#include <functional>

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
        // After a reset, sawClue is false until the test sets `clue` again.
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
        // The callbacks are kept so the test can act as the user pressing record or never. hide
        // drops the prompt but keeps them.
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
        // Completes with `granted` without waiting on anything, and counts the request.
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

// A panel on a screen whose usable area the test sets. Like a real window, a new size keeps the
// top-left corner, and each change of frame is reported at once.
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
    // Ordering out also drops key status, so a later orderFrontRegardless shows the panel without
    // making it key.
    void orderOut() override {
        visible = false;
        key = false;
    }

    QRect frame() const override { return frame_; }
    void setFrame(const QRect& frame) override {
        // Comparing with the previous frame fires each callback only for what changed. For
        // example, going from 300x320 to 300x400 at the same corner calls only resized, while a
        // drag calls only moved. Both callbacks may still be unset, hence the checks.
        const QRect before = std::exchange(frame_, frame);
        frames.push_back(frame);
        if (frame.size() != before.size() && resized_) resized_();
        if (frame.topLeft() != before.topLeft() && moved_) moved_();
    }
    // Keeps the top-left corner, so a content resize alone never reports a move.
    void setContentSize(QSize size) override { setFrame(QRect(frame_.topLeft(), size)); }
    std::optional<QRect> visibleArea() const override { return area; }
    void setFloating(bool on) override { floating = on; }
    void setOnAllDesktops(bool all) override { allDesktops = all; }
    void observeFrame(std::function<void()> resized, std::function<void()> moved) override {
        resized_ = std::move(resized);
        moved_ = std::move(moved);
    }

    // The user drags the panel to `topLeft`.
    void userMoves(QPoint topLeft) { setFrame(QRect(topLeft, frame_.size())); }

    bool visible = true;
    bool key = false;
    int frontOrders = 0;
    int keyOrders = 0;
    bool floating = false;
    bool allDesktops = false;
    // The default area spans x 0 to 1920 and y 25 to 1080.
    std::optional<QRect> area = QRect(0, 25, 1920, 1055);
    // Every frame set, by the model or the user.
    std::vector<QRect> frames;

private:
    // Starts at 300 by 320 with its corner at (1600, 65). That lies inside the default area: its
    // right edge is 1900 and its bottom is 385.
    QRect frame_{1600, 65, 300, 320};
    std::function<void()> resized_;
    std::function<void()> moved_;
};

class FakeAppActivation final : public AppActivation {
public:
    bool isActive() const override { return active; }
    void activate() override {
        ++activations;
        // Goes through setActive, so activating an application that is already active is counted
        // but notifies no one.
        setActive(true);
    }
    Subscription observe(std::function<void()> changed) override { return observers_.observe(std::move(changed)); }

    // The user brings the application forward, or leaves it.
    void setActive(bool now) {
        // An unchanged value returns before notifying, so observers hear only real changes.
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
