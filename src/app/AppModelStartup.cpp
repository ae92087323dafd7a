/*
 * Starts the app model's background work and keeps the global shortcut in step with preferences.
 * `start` registers defaults on every call, but the rest only runs until `monitor_` is set, which
 * happens last. Each callback it installs holds an `aliveToken()` and checks it before touching
 * the model, so callbacks that outlive the model do nothing. `monitorLoop` calls `tick` about
 * every 0.7 s until its task is cancelled. `applyHotkey` runs at startup and after each preference
 * change, and does nothing when the key and modifiers are unchanged.
 */
#include "app/AppModel.h"

#include "app/Prefs.h"
#include "app/UpdateController.h"
#include "platform/Preferences.h"
#include "services/GlobalHotkey.h"
#include "services/Notifier.h"
#include "services/Shortcut.h"
#include "app/MenuBarController.h"

#include <limits>

namespace tellhaven {

void AppModel::start() {
    Prefs::registerDefaults(s_.preferences);
    // A second call only registers the defaults again, because `monitor_` is set at the end of the
    // first.
    if (monitor_) return;
    launchVoiceMemosIfNeeded();
    // Every change, the model's own writes included, re-applies what depends on preferences.
    preferencesObservation_ = s_.preferences.observe([this, alive = aliveToken()] {
        // The work is posted to the main runtime, not run inside the observation callback, so the
        // token is checked again when the posted work finally runs.
        s_.runtime.main().post([this, alive] {
            if (alive.expired()) return;
            applyChrome();
            applyHotkey();
            menuBar().apply();
        });
    });
    startHelpers();
    menuBar().apply();
    s_.updates.startIfEnabled();
    // Set last, so the guard above only holds once every step before it has run.
    monitor_ = spawn(s_.runtime.main(), monitorLoop(this, aliveToken()));
}

Task<> AppModel::monitorLoop(AppModel* model, std::weak_ptr<int> alive) {
    for (;;) {
        // Awaited apart from the test: g++ 12 miscompiles an await inside a loop condition.
        bool cancelled = co_await currentTaskCancelled();
        if (cancelled) co_return;
        // Once the model is gone the loop keeps sleeping and checking; only cancellation ends it.
        // The result of `tick` is discarded.
        if (!alive.expired()) (void)co_await model->tick();
        co_await sleepFor(seconds(0.7));
    }
}

void AppModel::startHelpers() {
    auto alive = aliveToken();
    s_.notifier.setup();
    // The notification action "stop" ends the recording; any other action only dismisses the
    // current alert.
    s_.notifier.onAction = [this, alive](const QString& action) {
        if (alive.expired()) return;
        if (action == "stop")
            stopRecording();
        else
            dismissAlert();
    };
    s_.hotkey.onPress = [this, alive] {
        if (!alive.expired()) toggleRecording();
    };
    applyHotkey();
    s_.micWatcher.onNewSource = [this, alive](const MicWatcher::Source& source) {
        if (!alive.expired()) offer(callPrompt(source));
    };
    s_.micWatcher.start();
    s_.calendarWatcher.onMeetingStarting = [this, alive](const CalendarWatcher::Meeting& meeting) {
        if (!alive.expired()) offer(meetingPrompt(meeting));
    };
    s_.calendarWatcher.start();
}

void AppModel::applyHotkey() {
    // Left empty when the shortcut is switched off, so switching it off twice in a row unregisters
    // only once.
    std::vector<qint64> desired;
    if (s_.preferences.boolValue("hotkeyEnabled"))
        desired = {s_.preferences.intValue("hotkeyKeyCode"), s_.preferences.intValue("hotkeyModifiers")};
    // The pair last asked for, also when it was refused: the same preferences never retry.
    if (desired == registeredHotkey_) return;
    registeredHotkey_ = desired;
    if (desired.empty()) {
        s_.hotkey.unregister();
        hotkeyProblem.set(std::nullopt);
        return;
    }
    // Registration takes 32-bit values: -1 or 4294967296 fails this test, while 0 and 4294967295
    // pass.
    auto fits = [](qint64 v) { return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max(); };
    const QString taken = "That shortcut is already used by macOS or another app.";
    if (!fits(desired[0]) || !fits(desired[1])) {
        // No key has such a code: treated as refused, which leaves no shortcut registered.
        s_.hotkey.unregister();
        hotkeyProblem.set(taken);
        return;
    }
    const auto keyCode = static_cast<std::uint32_t>(desired[0]), modifiers = static_cast<std::uint32_t>(desired[1]);
    // A refused key is explained by its modifiers. For example, with only Shift it gets the
    // modifier message; with the default 6144 (Control and Option) it gets the "already used"
    // message.
    if (s_.hotkey.registerKey(keyCode, modifiers))
        hotkeyProblem.set(std::nullopt);
    else if (!Shortcut::holdsControlOptionOrCommand(modifiers))
        hotkeyProblem.set("A shortcut needs Control, Option or Command.");
    else
        hotkeyProblem.set(taken);
}

MenuBarController& AppModel::menuBar() {
    // Built on first use through `makeMenuBar`, so `start` and the preference observer share a
    // single controller.
    if (!menuBar_) menuBar_ = s_.makeMenuBar(*this);
    return *menuBar_;
}

}  // namespace tellhaven
