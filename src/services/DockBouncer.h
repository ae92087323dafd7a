#pragma once

#include "runtime/Duration.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"

#include <memory>
#include <optional>

namespace tellhaven {

class AppActivation;
class Dock;

// Draws the user's eye to the application while the model wants attention: an attention request
// while the application is not active, and, while it is, the icon hopping twice and resting, over
// and over. Follows the application's activation while bouncing. Main thread only.
class DockBouncer {
public:
    static constexpr double frameInterval = 1.0 / 30;
    static constexpr double cycle = 1.6;
    static constexpr double hopping = 0.9;
    static constexpr double hopLength = 0.45;

    DockBouncer(Runtime& runtime, Dock& dock, AppActivation& activation);
    ~DockBouncer();
    DockBouncer(const DockBouncer&) = delete;
    DockBouncer& operator=(const DockBouncer&) = delete;

    // Both are idempotent.
    void start();
    void stop();
    bool isBouncing() const { return isBouncing_; }

    // The hop's height, 0 to 1, `t` seconds after the hopping began.
    static double liftAt(double t);

private:
    void apply();
    void startHopping();
    void stopHopping();
    void scheduleFrame(Instant at);

    Runtime& runtime_;
    Dock& dock_;
    AppActivation& activation_;

    bool isBouncing_ = false;
    std::optional<int> request_;
    // The hop's next frame, while hopping.
    std::optional<TimerId> timer_;
    Instant hopStart_{};
    Subscription observation_;
    // Activation changes still on their way to the main thread hold the bouncer through this.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tellhaven
