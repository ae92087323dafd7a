#pragma once

#include "app/MenuBarController.h"
#include "runtime/Observed.h"
#include "shell/TrayGlyphs.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace tellhaven {

class AppModel;
class Preferences;
class Runtime;
class StatusItem;

// The menu-bar item as a tray icon: the robot while idle, a red or yellow symbol while recording,
// a pencil while naming. A tray shows an icon only, so the title (the elapsed time, or "Name it")
// is the tool tip's second line, without the space that parts it from the icon in a menu bar. A
// left click starts, stops or shows the panel; a right click, or a left click with Control, opens
// the menu. A StatusNotifierItem host reads the exported menu before it opens it, or without ever
// saying so, so the menu holds the phase's entries whenever the item exists: they are built again
// when the phase or the pause changes, and no more often. Main thread only.
class TrayMenuBarController final : public MenuBarController {
public:
    // What the menu opens beside the model; an empty one leaves its entry disabled.
    struct Commands {
        std::function<void()> showSettings;
        std::function<void()> exportSelectedTranscript;
        std::function<void()> quit;
        // The application's own menus, where the desktop shows them nowhere else (no global menu bar).
        std::function<QList<QMenu*>()> applicationMenus;
    };

    static constexpr QColor systemRed{255, 59, 48};
    static constexpr QColor systemYellow{255, 204, 0};

    TrayMenuBarController(AppModel& model, Preferences& preferences, Runtime& runtime,
                          std::function<std::unique_ptr<StatusItem>()> makeItem, Commands commands);
    ~TrayMenuBarController() override;

    void apply() override;
    void refresh() override;

    // A tray on the desktop shows the item, and with it the application's menus.
    bool itemShown() const;

private:
    // The model's state as the item tells it.
    enum class State { idle, recording, paused, naming };
    // What the item shows; the picture is redrawn only when this changes.
    struct Look {
        State state;
        QColor robotColor;  // idle only
        friend bool operator==(const Look&, const Look&) = default;
    };

    // What the menu's entries are made from; they are made again only when this changes.
    struct MenuState {
        State state;
        QList<QMenu*> applicationMenus;
        friend bool operator==(const MenuState&, const MenuState&) = default;
    };

    State state() const;
    void clicked(bool control);
    void buildMenu();
    void addEntries(const MenuState& state);
    QImage picture(const Look& look) const;

    AppModel& model_;
    Preferences& preferences_;
    Runtime& runtime_;
    std::function<std::unique_ptr<StatusItem>()> makeItem_;
    Commands commands_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<StatusItem> item_;
    std::optional<Look> shownLook_;
    std::optional<QString> shownToolTip_;
    std::optional<MenuState> builtMenu_;
    Subscription phaseObservation_;
    Subscription pauseObservation_;
};

}  // namespace tellhaven
