#pragma once

#include <chrono>

namespace tellhaven {

// All waits and intervals are measured in these units on the continuous clock.
using Duration = std::chrono::nanoseconds;
// A point on the continuous clock, counted from the clock's own origin.
using Instant = std::chrono::nanoseconds;

constexpr Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

constexpr double toSeconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace tellhaven
