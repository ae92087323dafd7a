#pragma once

#include "platform/Notifications.h"

#include <QStringList>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace tellhaven {

inline void PrintTo(const NotificationRequest& r, std::ostream* out) {
    *out << "{" << r.identifier.toStdString() << ": \"" << r.title.toStdString() << "\" / \"" << r.body.toStdString()
         << "\" in " << r.categoryIdentifier.toStdString() << (r.timeSensitive ? ", time-sensitive}" : "}");
}

// The desktop's notification centre: keeps what is shown by identifier, as a new request replaces
// a shown one, and answers for the user on demand.
class FakeNotifications final : public Notifications {
public:
    void setCategories(std::vector<NotificationCategory> given) override {
        ++categorySettings;
        categories = std::move(given);
    }
    void add(const NotificationRequest& request) override {
        posted.push_back(request);
        shown[request.identifier] = request;
    }
    void remove(const QString& identifier) override {
        removed << identifier;
        shown.erase(identifier);
    }
    void requestAuthorizationIfNeeded() override { ++authorizationRequests; }
    void setResponseHandler(std::function<void(const QString&)> handler) override { respond_ = std::move(handler); }

    // The user chooses `action` on a shown notification.
    void respond(const QString& action) {
        if (respond_) respond_(action);
    }
    // The notification shown under `identifier`, if any.
    std::optional<NotificationRequest> showing(const QString& identifier) const {
        auto found = shown.find(identifier);
        if (found == shown.end()) return std::nullopt;
        return found->second;
    }
    QStringList postedTitles() const {
        QStringList titles;
        for (const NotificationRequest& request : posted) titles << request.title;
        return titles;
    }

    int categorySettings = 0;
    std::vector<NotificationCategory> categories;
    std::vector<NotificationRequest> posted;
    std::map<QString, NotificationRequest> shown;
    QStringList removed;
    int authorizationRequests = 0;

private:
    std::function<void(const QString&)> respond_;
};

}  // namespace tellhaven
