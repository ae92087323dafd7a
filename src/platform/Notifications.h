#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tellhaven {

struct NotificationAction {
    QString identifier;
    QString title;
    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// The buttons a notification of this category offers.
struct NotificationCategory {
    QString identifier;
    std::vector<NotificationAction> actions;
    friend bool operator==(const NotificationCategory&, const NotificationCategory&) = default;
};

struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QString categoryIdentifier;
    // Shown even while the user does not want to be disturbed.
    bool timeSensitive = false;
    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// The desktop's notification centre. Main thread only, apart from where a call says otherwise.
class Notifications {
public:
    // What the user chose on a notification's own click rather than one of its buttons.
    static constexpr const char* defaultAction = "default";

    virtual ~Notifications() = default;

    virtual void setCategories(std::vector<NotificationCategory> categories) = 0;
    // Shows the request at once, with no sound of its own, in place of a shown one with the same
    // identifier. Errors, a refused permission among them, are dropped.
    virtual void add(const NotificationRequest& request) = 0;
    // Withdraws shown and pending notifications with this identifier.
    virtual void remove(const QString& identifier) = 0;
    // Asks the user whether notifications may show, only while that is undecided.
    virtual void requestAuthorizationIfNeeded() = 0;
    // Called with the action the user chose on one of this application's notifications; on any thread.
    virtual void setResponseHandler(std::function<void(const QString& action)> handler) = 0;
};

}  // namespace tellhaven
