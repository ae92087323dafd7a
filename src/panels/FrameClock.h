#pragma once

#include "runtime/Duration.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <memory>

namespace tellhaven {

// The one display-rate clock that every animated panel view follows. It ticks on the main
// executor while anyone is subscribed and hands each frame's wall-clock date to the subscribers;
// views compute every phase from that date, so instances on screen move in step. Thirty frames a
// second keep the slow turns and fades of the panel smooth at half the cost of the display's rate.
class FrameClock {
public:
    static constexpr Duration interval = seconds(1.0 / 30);

    explicit FrameClock(Runtime& runtime);
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Ticks every `interval` for as long as the subscription lives. Main thread only.
    Subscription subscribe(std::function<void(const QDateTime& frame)> onFrame);

    // The date of the frame being drawn: the last tick's while ticking, else now.
    QDateTime frameDate() const;
    bool isTicking() const;

    // Seconds since 1 January 2001, 00:00:00 UTC: the time every animation phase is taken from.
    static double referenceSeconds(const QDateTime& date);

private:
    struct State;
    static void tick(const std::shared_ptr<State>& state);
    static void unsubscribe(const std::shared_ptr<State>& state, std::uint64_t id);

    std::shared_ptr<State> state_;
};

}  // namespace tellhaven
