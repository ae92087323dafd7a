#pragma once

#include <QDateTime>

namespace tellhaven {

// A number that moves to a new target along an ease or a spring. Its place is computed from the
// frame date, like every panel animation, so it keeps no timer of its own; its owner redraws on
// the shared frame clock until it has settled.
class Transition {
public:
    // Progress from 0 to 1 over time; 1 from `duration` seconds on.
    class Curve {
    public:
        // Cubic Bézier timing curves through (0, 0) and (1, 1), as the platform's eases.
        static Curve easeOut(double duration) { return {Kind::bezier, duration, 0, 0, 0.58, 1}; }
        static Curve easeInOut(double duration) { return {Kind::bezier, duration, 0.42, 0, 0.58, 1}; }
        // A damped spring whose undamped period is `response` seconds; a `dampingFraction` below 1
        // overshoots. It counts as settled once it is within a thousandth of its travel.
        static Curve spring(double response, double dampingFraction);

        double progress(double elapsed) const;
        double duration() const { return duration_; }

    private:
        enum class Kind { bezier, spring };
        Curve(Kind kind, double duration, double a, double b, double c, double d)
            : kind_(kind), duration_(duration), a_(a), b_(b), c_(c), d_(d) {}

        Kind kind_;
        double duration_;
        // Bézier: the control points (a, b) and (c, d). Spring: angular frequency and damping fraction.
        double a_, b_, c_, d_;
    };

    explicit Transition(double value = 0) : from_(value), to_(value) {}

    // Moves on from wherever it stands at `now`, so an interrupted transition never jumps.
    void animate(double target, const QDateTime& now, const Curve& curve);
    // Stands at `target` at once.
    void jump(double target);

    double valueAt(const QDateTime& t) const;
    double target() const { return to_; }
    bool settledAt(const QDateTime& t) const;

private:
    double from_;
    double to_;
    QDateTime start_;
    Curve curve_ = Curve::easeOut(0);
};

}  // namespace tellhaven
