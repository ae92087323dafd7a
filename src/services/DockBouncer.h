#pragma once

namespace tellhaven {

// Draws the user's attention to the application's icon; both calls are idempotent.
class DockBouncer {
public:
    virtual ~DockBouncer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace tellhaven
