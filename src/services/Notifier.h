#pragma once

#include <QString>

#include <functional>

namespace tellhaven {

// The desktop's notifications with the application's category and its two actions.
class Notifier {
public:
    virtual ~Notifier() = default;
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
