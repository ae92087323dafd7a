#pragma once

#include "platform/NotificationPermission.h"

namespace tellhaven {

// Answers every read at once with `allowed`, and counts the reads.
class FakeNotificationPermission final : public NotificationPermission {
public:
    void read(std::function<void(bool)> done) override {
        ++reads;
        done(allowed);
    }

    bool allowed = false;
    int reads = 0;
};

}  // namespace tellhaven
