/*
 * Describes the menu bar's menus from the shared model's current state, so the shell can draw
 * them. `command` enables an item only when its rule holds and it has an action. This means
 * windows not supplied in `Windows` give disabled items, while web pages whose address cannot be
 * made are left out of Help. `observeCommands` subscribes to the three model values that titles
 * and enabled states depend on. `showDiagnostics` sets a scroll request before opening Settings.
 */
#include "app/TellhavenApp.h"

#include "app/AppLinks.h"
#include "app/AppModel.h"

#include <QCoreApplication>
#include <QUuid>

namespace tellhaven {

namespace {

// A command whose work lives elsewhere: enabled when its rule says so and the work exists.
TellhavenApp::MenuItem command(QString title, QString shortcut, bool rule, std::function<void()> action) {
    // An empty std::function converts to false. For example, with `showAbout` unset, "About
    // Tellhaven" is disabled even though its rule is true.
    const bool available = static_cast<bool>(action);
    return {std::move(title), std::move(shortcut), rule && available, std::move(action)};
}

// Built with default values, so its title is empty and `isSeparator()` is true; it has no action.
const TellhavenApp::MenuItem separator{};

}  // namespace

TellhavenApp::TellhavenApp(Runtime& runtime, Preferences& preferences,
                           std::function<std::shared_ptr<void>(AppModel&)> makeRecorderPanel, Windows windows)
    : delegate({runtime, preferences, std::move(makeRecorderPanel), windows.showWelcome}),
      windows_(std::move(windows)) {}

std::vector<TellhavenApp::Menu> TellhavenApp::commands() const {
    // `AppModel::shared()` must already be set; this dereferences it without a check.
    AppModel& model = *AppModel::shared();
    const bool recording = model.phase().recording() != nullptr;

    // The Recording menu follows the phase. Start is enabled only when not recording and not
    // starting; Stop and Pause are enabled only while recording, and Pause's title switches to
    // Resume. Export is enabled only while idle.
    return {
        {"Tellhaven",
         {
             command("About Tellhaven", {}, true, windows_.showAbout),
             command("Check for Updates…", {}, true, windows_.checkForUpdates),
             separator,
             command("Settings…", "Ctrl+,", true, windows_.showSettings),
             separator,
             command(quitTitle, "Ctrl+Q", true, [] { QCoreApplication::quit(); }),
         }},
        {"Recording",
         {
             command("Start Recording", "Ctrl+R", !recording && !model.isStarting(),
                     [&model] { model.startRecording(); }),
             command("Stop Recording", "Ctrl+.", recording, [&model] { model.stopRecording(); }),
             command(model.isPaused() ? "Resume Recording" : "Pause Recording", "Ctrl+P", recording,
                     [&model] { model.togglePause(); }),
             separator,
             command("Export Selected Transcript", "Shift+Ctrl+E", model.phase().isIdle(),
                     [&model] { model.exportSelectedTranscript(); }),
             command("Show Voice Memos", "Shift+Ctrl+V", true, [&model] { model.bringVoiceMemosForward(); }),
         }},
        {"Help", helpItems()},
    };
}

std::vector<TellhavenApp::MenuItem> TellhavenApp::helpItems() const {
    std::function<void()> diagnostics;
    // Diagnostics only gets an action when the Settings window exists, because `showDiagnostics`
    // opens it.
    if (windows_.showSettings) diagnostics = [this] { showDiagnostics(); };
    std::vector<MenuItem> items{
        command("Welcome to Tellhaven", {}, true, windows_.showWelcome),
        command("Diagnostics…", {}, true, diagnostics),
    };
    // A page of the site is left out, not disabled, when its address cannot be made.
    auto link = [&](const char* title, const std::optional<QUrl>& url) {
        if (!url) return;
        std::function<void()> open;
        // The closure copies `openURL` and the page, so choosing the item later does not read
        // `windows_`.
        if (windows_.openURL) open = [openURL = windows_.openURL, page = *url] { openURL(page); };
        items.push_back(command(title, {}, true, std::move(open)));
    };
    link("Tellhaven Help & Support", AppLinks::help());
    link("Privacy Policy", AppLinks::privacy());
    link("Terms of Use", AppLinks::terms());
    link("Leave a Tip…", AppLinks::tip());
    return items;
}

void TellhavenApp::showDiagnostics() const {
    // A fresh token each time, so that choosing it again scrolls again.
    AppModel::shared()->settingsScrollRequest.set(AppModel::SettingsScroll{"diagnostics", QUuid::createUuid()});
    windows_.showSettings();
}

Subscription TellhavenApp::observeCommands(std::function<void()> changed) const {
    AppModel& model = *AppModel::shared();
    // The three subscriptions live in a shared vector owned by the returned closure; running that
    // closure clears the vector and ends all three observations together.
    auto subscriptions = std::make_shared<std::vector<Subscription>>();
    subscriptions->push_back(model.phase.observe(changed));
    subscriptions->push_back(model.isStarting.observe(changed));
    subscriptions->push_back(model.isPaused.observe(changed));
    return Subscription([subscriptions] { subscriptions->clear(); });
}

}  // namespace tellhaven
