#include "services/DockBouncer.h"

#include "platform/AppActivation.h"
#include "platform/Dock.h"

#include <cmath>
#include <numbers>

namespace tellhaven {

DockBouncer::DockBouncer(Runtime& runtime, Dock& dock, AppActivation& activation)
    : runtime_(runtime), dock_(dock), activation_(activation) {}

DockBouncer::~DockBouncer() {
    if (timer_) runtime_.cancelTimer(*timer_);
}

void DockBouncer::start() {
    if (isBouncing_) return;
    isBouncing_ = true;
    observation_ = activation_.observe([this, alive = std::weak_ptr<int>(alive_)] {
        runtime_.main().post([this, alive] {
            if (!alive.expired()) apply();
        });
    });
    apply();
}

void DockBouncer::stop() {
    if (!isBouncing_) return;
    isBouncing_ = false;
    observation_.reset();
    if (request_) dock_.cancelUserAttentionRequest(*request_);
    request_.reset();
    stopHopping();
}

void DockBouncer::apply() {
    if (!isBouncing_) return;
    if (activation_.isActive()) {
        // The desktop does not bounce an active application, so the icon hops by itself.
        if (request_) dock_.cancelUserAttentionRequest(*request_);
        request_.reset();
        startHopping();
    } else {
        stopHopping();
        // A pending request is not renewed: it lasts until the application becomes active.
        if (!request_) request_ = dock_.requestUserAttention();
    }
}

void DockBouncer::startHopping() {
    if (timer_) return;
    hopStart_ = runtime_.now();
    scheduleFrame(hopStart_ + seconds(frameInterval));
}

void DockBouncer::scheduleFrame(Instant at) {
    timer_ = runtime_.schedule(at, runtime_.main(), [this, at] {
        dock_.displayTile(liftAt(toSeconds(runtime_.now() - hopStart_)));
        // Frames keep to their first beat; one missed while the main thread was busy is skipped.
        Instant next = at + seconds(frameInterval);
        while (next <= runtime_.now()) next += seconds(frameInterval);
        scheduleFrame(next);
    });
}

void DockBouncer::stopHopping() {
    if (timer_) runtime_.cancelTimer(*timer_);
    timer_.reset();
    dock_.displayTile(std::nullopt);
}

double DockBouncer::liftAt(double t) {
    const double c = std::fmod(t, cycle);
    if (c >= hopping) return 0;
    return std::fabs(std::sin(c / hopLength * std::numbers::pi));
}

}  // namespace tellhaven
