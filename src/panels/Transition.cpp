/*
 * Eases a value from where it stands towards a target along either a cubic Bézier curve or a
 * spring. `animate` starts from `valueAt(now)`, so a new target set mid-flight continues from the
 * current value. `jump` clears the start time, after which `valueAt` returns the target and
 * `settledAt` reports it as settled.
 */
#include "panels/Transition.h"

#include <cmath>
#include <numbers>

namespace tellhaven {

namespace {

// One coordinate of a cubic Bézier in Bernstein form, with its end points fixed at 0 and 1.
double bezier(double s, double p1, double p2) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

// y at x of the Bézier curve (0, 0), (x1, y1), (x2, y2), (1, 1); x grows with s, so bisection finds it.
double bezierAt(double x, double x1, double y1, double x2, double y2) {
    double low = 0;
    double high = 1;
    // Forty halvings narrow `s` to within 2^−40 of the point where x matches.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2;
        (bezier(mid, x1, x2) < x ? low : high) = mid;
    }
    return bezier((low + high) / 2, y1, y2);
}

constexpr double settledWithin = 0.001;

}  // namespace

Transition::Curve Transition::Curve::spring(double response, double dampingFraction) {
    const double omega = 2 * std::numbers::pi / response;
    // The envelope e^(-ζωt) bounds the distance left.
    const double duration = std::log(1 / settledWithin) / (dampingFraction * omega);
    return {Kind::spring, duration, omega, dampingFraction, 0, 0};
}

double Transition::Curve::progress(double elapsed) const {
    // From the duration on, progress is exactly 1, so a spring's last small overshoot is cut off.
    if (!(elapsed < duration_)) return 1;
    if (elapsed <= 0) return 0;
    if (kind_ == Kind::bezier) return bezierAt(elapsed / duration_, a_, b_, c_, d_);
    const double omega = a_;
    const double zeta = b_;
    const double decay = std::exp(-zeta * omega * elapsed);
    // Damping of 1 or more uses the critically damped form, with no oscillation.
    if (zeta >= 1) return 1 - decay * (1 + omega * elapsed);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * elapsed) + zeta * omega / damped * std::sin(damped * elapsed));
}

void Transition::animate(double target, const QDateTime& now, const Curve& curve) {
    from_ = valueAt(now);
    to_ = target;
    start_ = now;
    curve_ = curve;
}

void Transition::jump(double target) {
    from_ = to_ = target;
    start_ = QDateTime();
}

double Transition::valueAt(const QDateTime& t) const {
    if (!start_.isValid()) return to_;
    const double elapsed = double(start_.msecsTo(t)) / 1000.0;
    return from_ + (to_ - from_) * curve_.progress(elapsed);
}

bool Transition::settledAt(const QDateTime& t) const {
    return !start_.isValid() || !(double(start_.msecsTo(t)) / 1000.0 < curve_.duration());
}

}  // namespace tellhaven
