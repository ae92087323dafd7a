#pragma once

#include <functional>
#include <memory>

namespace tellhaven {

class AppModel;
class Preferences;
class Runtime;

// The application's launch work and its answers to the desktop: it builds the recorder panel and
// starts the model once the event loop runs, keeps the application running with no window, and
// shows the panel again when the application is opened once more. Main thread only.
class AppDelegate {
public:
    struct Parts {
        Runtime& runtime;
        Preferences& preferences;
        // Builds, places, adopts and shows the recorder panel; the result is kept while the
        // application runs.
        std::function<std::shared_ptr<void>(AppModel&)> makeRecorderPanel;
        // Opens the welcome window; none until that window exists.
        std::function<void()> showWelcome;
    };

    explicit AppDelegate(Parts parts);

    // Queues the launch work on the main executor: the panel, then the model's start, then the
    // welcome window on a first launch.
    void applicationDidFinishLaunching();
    // Closing the last window never ends the application.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
    // Queues showing the panel as the key window, pinned open; the desktop is to do nothing more.
    bool applicationShouldHandleReopen();

    // The recorder panel's controller; none until the launch work has run.
    const std::shared_ptr<void>& recorderPanel() const { return recorderPanel_; }

private:
    void finishLaunching();

    Parts parts_;
    std::shared_ptr<void> recorderPanel_;
};

}  // namespace tellhaven
