#pragma once

#include <QString>

#include <functional>

namespace tellhaven {

// The desktop's notifications with the application's category and its two actions.
class Notifier {
public:
    // One notification; a new one with the same identifier takes the place of the earlier one.
    struct Request {
        QString identifier;  // "recording-alert", "transcript"
        QString title;
        QString body;
        QString category;
        friend bool operator==(const Request&, const Request&) = default;
    };

    virtual ~Notifier() = default;
    // Shows it at once; errors, including a missing permission, are ignored.
    virtual void post(const Request& request) = 0;
    // Registers the category with its actions, so that taps come back through `onAction`.
    virtual void setup() = 0;
    // Withdraws shown and pending notifications with this identifier.
    virtual void clear(const QString& id) = 0;
    // Asks the user only while the question is undecided.
    virtual void requestAuthorizationIfNeeded() = 0;

    // Called on the main thread with the identifier of the action the user chose.
    std::function<void(const QString& action)> onAction;
};

}  // namespace tellhaven
