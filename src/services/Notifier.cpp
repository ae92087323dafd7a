#include "services/Notifier.h"

#include "runtime/Runtime.h"

namespace tellhaven {

Notifier::Notifier(Runtime& runtime, Notifications& center) : runtime_(runtime), center_(center) {}

Notifier::~Notifier() { center_.setResponseHandler(nullptr); }

void Notifier::setup() {
    // The centre may answer on a thread of its own: the choice is handled on the main thread.
    Executor& main = runtime_.main();
    center_.setResponseHandler([this, &main, alive = std::weak_ptr<int>(alive_)](const QString& action) {
        main.post([this, alive, action] {
            if (!alive.expired() && onAction) onAction(action);
        });
    });
    center_.setCategories({
        {alertCategory, {{"stop", "Stop recording"}, {"keep", "Keep recording"}}},
        {noticeCategory, {}},
    });
}

void Notifier::post(const NotificationRequest& request) { center_.add(request); }

void Notifier::clear(const QString& id) { center_.remove(id); }

void Notifier::requestAuthorizationIfNeeded() { center_.requestAuthorizationIfNeeded(); }

}  // namespace tellhaven
