#include "panels/FrameClock.h"

#include <map>
#include <optional>

namespace tellhaven {

// Shared with the pending tick and the subscriptions, which may outlive the clock.
struct FrameClock::State {
    explicit State(Runtime& runtime) : runtime(runtime) {}
    Runtime& runtime;
    std::map<std::uint64_t, std::function<void(const QDateTime&)>> subscribers;
    std::uint64_t nextId = 0;
    std::optional<TimerId> pendingTick;
    QDateTime frame;

    void scheduleTick(const std::shared_ptr<State>& self) {
        std::weak_ptr<State> weak = self;
        pendingTick = runtime.schedule(runtime.now() + interval, runtime.main(), [weak] {
            if (auto state = weak.lock()) tick(state);
        });
    }
};

FrameClock::FrameClock(Runtime& runtime) : state_(std::make_shared<State>(runtime)) {}

FrameClock::~FrameClock() {
    if (state_->pendingTick) state_->runtime.cancelTimer(*state_->pendingTick);
}

Subscription FrameClock::subscribe(std::function<void(const QDateTime& frame)> onFrame) {
    // A view that starts the clock draws its first frame before the first tick, at now.
    if (state_->subscribers.empty()) state_->frame = state_->runtime.wallNowUtc();
    if (!state_->pendingTick) state_->scheduleTick(state_);
    auto id = state_->nextId++;
    state_->subscribers.emplace(id, std::move(onFrame));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
        if (auto state = weak.lock()) unsubscribe(state, id);
    });
}

void FrameClock::unsubscribe(const std::shared_ptr<State>& state, std::uint64_t id) {
    state->subscribers.erase(id);
    if (state->subscribers.empty() && state->pendingTick) {
        state->runtime.cancelTimer(*state->pendingTick);
        state->pendingTick.reset();
    }
}

void FrameClock::tick(const std::shared_ptr<State>& state) {
    state->pendingTick.reset();
    // In UTC: every view reads the frame's date several times a frame, and a local date looks up
    // the time zone (a stat of the zone file) on each reading.
    state->frame = state->runtime.wallNowUtc();
    // A copy, so that a subscriber may end its own or another subscription while being told.
    auto snapshot = state->subscribers;
    for (auto& [id, onFrame] : snapshot)
        if (state->subscribers.count(id)) onFrame(state->frame);
    if (!state->subscribers.empty() && !state->pendingTick) state->scheduleTick(state);
}

QDateTime FrameClock::frameDate() const { return isTicking() ? state_->frame : state_->runtime.wallNow(); }

bool FrameClock::isTicking() const { return !state_->subscribers.empty(); }

double FrameClock::referenceSeconds(const QDateTime& date) {
    static const qint64 referenceMSecs = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return double(date.toMSecsSinceEpoch() - referenceMSecs) / 1000.0;
}

}  // namespace tellhaven
