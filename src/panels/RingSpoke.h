#pragma once

#include <QColor>

namespace tellhaven {

// One spoke of the level ring in one frame: it stands on the ring at `angle` and reaches out by
// `length` points; a short one is drawn as a dot on the ring.
struct RingSpoke {
    static constexpr double dotLength = 5;

    double angle;  // radians, clockwise on screen from 3 o'clock
    double length;
    QColor color;

    bool isDot() const { return length < dotLength; }
    bool operator==(const RingSpoke&) const = default;
};

}  // namespace tellhaven
