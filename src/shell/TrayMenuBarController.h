#pragma once

#include "app/MenuBarController.h"
#include "shell/TrayGlyphs.h"

#include <QColor>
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
// the menu, which is built for the phase as it opens. Main thread only.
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

private:
    // What the item shows; the picture is redrawn only when this changes.
    struct Look {
        enum class Kind { idle, recording, paused, naming } kind;
        QColor robotColor;  // idle only
        friend bool operator==(const Look&, const Look&) = default;
    };

    void clicked(bool control);
    void buildMenu();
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
};

}  // namespace tellhaven
