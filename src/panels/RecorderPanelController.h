#pragma once

#include <functional>
#include <memory>

class QMenu;

namespace tellhaven {

class AppModel;
class FrameClock;
class Preferences;
class RecorderPanel;
class Runtime;
class WindowCompositing;
class WindowDesktops;

// Builds the recorder panel once at launch, places it, hands it to the model and shows it. After
// that the model moves, sizes, shows and hides it. Main thread only.
class RecorderPanelController {
public:
    static constexpr const char* frameName = "TellhavenRecorderPanel";

    // `menuTail` adds what the panel's right-click menu holds after the model's entries.
    RecorderPanelController(AppModel& model, Preferences& preferences, Runtime& runtime, FrameClock& frames,
                            const WindowCompositing& compositing, WindowDesktops& desktops,
                            std::function<void(QMenu&)> menuTail = {});
    ~RecorderPanelController();
    RecorderPanelController(const RecorderPanelController&) = delete;
    RecorderPanelController& operator=(const RecorderPanelController&) = delete;

    RecorderPanel& panel() const { return *panel_; }

private:
    // The model holds the panel only weakly.
    std::shared_ptr<RecorderPanel> panel_;
};

}  // namespace tellhaven
