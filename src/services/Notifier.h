#pragma once

#include "platform/Notifications.h"

#include <QString>

#include <functional>
#include <memory>

namespace tellhaven {

class Runtime;

// The application's notifications: registers their categories, posts and withdraws them, and
// brings the user's choice back to the model. Main thread only.
class Notifier {
public:
    // Notifications that offer "Stop recording" and "Keep recording".
    static constexpr const char* alertCategory = "RECORDING_ALERT";
    // Notifications that only tell, so that no button of theirs can end a later recording.
    static constexpr const char* noticeCategory = "RECORDING_NOTICE";

    Notifier(Runtime& runtime, Notifications& center);
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Registers the categories and takes the user's choices from now on.
    void setup();
    // Shows `request` at once, in place of a shown one with the same identifier.
    void post(const NotificationRequest& request);
    // Withdraws shown and pending notifications with this identifier.
    void clear(const QString& id);
    // Asks the user only while the question is undecided.
    void requestAuthorizationIfNeeded();

    // Called on the main thread with the identifier of the action the user chose.
    std::function<void(const QString& action)> onAction;

private:
    Runtime& runtime_;
    Notifications& center_;
    // Choices still on their way to the main thread hold the notifier through this.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tellhaven
