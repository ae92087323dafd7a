#pragma once

#include <memory>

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

    RecorderPanelController(AppModel& model, Preferences& preferences, Runtime& runtime, FrameClock& frames,
                            const WindowCompositing& compositing, WindowDesktops& desktops);
    ~RecorderPanelController();
    RecorderPanelController(const RecorderPanelController&) = delete;
    RecorderPanelController& operator=(const RecorderPanelController&) = delete;

    RecorderPanel& panel() const { return *panel_; }

private:
    // The model holds the panel only weakly.
    std::shared_ptr<RecorderPanel> panel_;
};

}  // namespace tellhaven
