#include "app/AppModel.h"

#include "services/Notifier.h"

namespace tellhaven {

void AppModel::postNotification(const QString& identifier, const QString& title, const QString& body,
                                bool offersStop) {
    // Alerts about the running recording break through do-not-disturb; other news waits its turn.
    s_.notifier.post({identifier, title, body, offersStop ? Notifier::alertCategory : Notifier::noticeCategory,
                      identifier == "recording-alert"});
}

}  // namespace tellhaven
