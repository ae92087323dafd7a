#pragma once

#include "app/AppDelegate.h"
#include "runtime/Observed.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace tellhaven {

// The application: its delegate and its menu commands, which act on `AppModel::shared()`.
// The commands are described here, as the model's state makes them; the shell shows them.
class TellhavenApp {
public:
    struct MenuItem {
        QString title;  // empty for a separator
        // A key sequence in Qt's portable form, where "Ctrl" is Command on the recorder's platform
        // and Control elsewhere; empty for none.
        QString shortcut;
        bool enabled = true;
        // None while the Part that does the work is not built: the item is then disabled.
        std::function<void()> action;
        bool isSeparator() const { return title.isEmpty(); }
    };
    struct Menu {
        QString title;
        std::vector<MenuItem> items;
    };

    // The shared windows the commands open, and how they open a web page; each none until it exists.
    struct Windows {
        std::function<void()> showAbout;
        std::function<void()> checkForUpdates;
        std::function<void()> showWelcome;
        std::function<void()> showSettings;
        std::function<void(const QUrl&)> openURL;
    };

    static constexpr const char* quitTitle = "Quit Tellhaven";

    TellhavenApp(Runtime& runtime, Preferences& preferences,
                 std::function<std::shared_ptr<void>(AppModel&)> makeRecorderPanel, Windows windows);

    // The application info, Recording and Help menus, in order, for the model's state now. Their
    // items never change in number or order; titles and enabled states follow `phase`,
    // `isStarting` and `isPaused`.
    std::vector<Menu> commands() const;
    // Calls `changed` whenever `commands()` may give other titles or enabled states.
    Subscription observeCommands(std::function<void()> changed) const;

    AppDelegate delegate;

private:
    std::vector<MenuItem> helpItems() const;
    void showDiagnostics() const;

    Windows windows_;
};

}  // namespace tellhaven
