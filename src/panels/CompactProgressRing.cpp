/*
 * Computes and paints the thin ring of the compact recording view. look turns the model and a
 * moment into a Look: during an automatic-stop countdown, a red arc that is full from 30 s left
 * and shrinks to nothing, with a pulsing scale and glow; otherwise the place within the current
 * hour. ping gives the expanding circle of the still-recording reminder. showMoment stores both
 * and asks for a repaint of only the square that the old and new states cover, and paintEvent
 * draws the track, glow, arc and ping from that stored state alone.
 */
#include "panels/CompactProgressRing.h"

#include "app/AppModel.h"
#include "panels/CompactRed.h"
#include "panels/FrameClock.h"
#include "panels/GaussianBlur.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tellhaven {

namespace {

constexpr double lineWidth = 2.2;
constexpr double trackOpacity = 0.14;
// The countdown's arc is full from this many seconds on.
constexpr double countdownSpan = 30;
constexpr double pulseGrowth = 0.06;
constexpr double glowPeak = 0.8;
// A shadow's blur radius spreads about twice the Gaussian's standard deviation.
constexpr double glowSigma = 4.0 / 2;
// Each ping takes a 2 s slot: it grows and fades over the first 0.9 s, then rests.
constexpr double pingSlot = 2;
constexpr double pingRise = 0.9;
constexpr double pingGrowth = 38;
constexpr double pingWidth = 2.5;
constexpr double pingPeak = 0.9;

double fractionalPart(double value) { return value - std::trunc(value); }

// Once a second with more than ten seconds left, then twice: a beat that rises and falls in the
// first half of each period and rests in the second.
double pulse(double t, double remaining) {
    const double rate = remaining > 10 ? 1 : 2;
    // Example: with 12 s left the rate is 1, so at t = 100.25 the fraction is 0.25 and the beat
    // peaks at sin(π/2) = 1; at t = 100.6 the fraction is past 0.5 and the beat rests at 0.
    const double fr = fractionalPart(t * rate);
    return fr < 0.5 ? std::sin(2 * std::numbers::pi * fr) : 0;
}

QRectF centredSquare(QPointF centre, double side) { return {centre - QPointF(side, side) / 2, QSizeF(side, side)}; }

// Qt's angles start at 3 o'clock and run counter-clockwise, in degrees.
double qtAngle(double fraction) { return 90 - fraction * 360; }

}  // namespace

CompactProgressRing::Look CompactProgressRing::look(const AppModel& model, const QDateTime& now) {
    const double t = FrameClock::referenceSeconds(now);
    const auto& alert = model.alert();
    if (alert && alert->autoStop()) {
        double remaining = now.msecsTo(alert->autoStop()->deadline) / 1000.0;
        // A moment past the deadline gives 0; the negated test also sends a NaN to 0.
        if (!(remaining > 0)) remaining = 0;
        const double beat = pulse(t, remaining);
        // Example: 12 s left gives an arc from 0 to 0.4, and a beat of 1 gives a scale of 1.06 and
        // a glow of 0.8.
        return {0, std::clamp(remaining / countdownSpan, 0.0, 1.0), Tone::red, 1, 1 + pulseGrowth * beat,
                glowPeak * beat};
    }
    const double elapsed = model.elapsed(now);
    const double hours = std::trunc(elapsed / 3600);
    // Example: 5400 s elapsed gives hour 1 and fraction 0.5, an odd hour, so the arc runs from 0.5
    // to 1; at 1800 s it runs from 0 to 0.5.
    const double fraction = std::fmod(elapsed, 3600) / 3600;
    // One lap an hour: filling during an even hour, emptying during the odd one after it.
    const bool evenHour = std::fmod(hours, 2) == 0;
    Look look;
    look.from = evenHour ? 0 : fraction;
    look.to = evenHour ? fraction : 1;
    // Any alert that reached this point has no automatic stop, and it turns the arc yellow as a
    // pause does.
    look.tone = model.isPaused() || alert ? Tone::warmYellow : Tone::timer;
    // Breathes between 0.45 and 1 while paused.
    look.opacity = model.isPaused() ? (std::sin(2 * t) * 0.5 + 0.5) * 0.55 + 0.45 : 1;
    return look;
}

CompactProgressRing::Ping CompactProgressRing::ping(double t, double ringDiameter) {
    const double ph = std::fmod(t, pingSlot);
    // Example: at t = 100.45 the phase is 0.45 and e is 0.5, so the ping is 19 px wider than the
    // ring at opacity 0.45; at phase 1.45 it is invisible.
    const double e = std::min(ph / pingRise, 1.0);
    return {ringDiameter + pingGrowth * e, ph < pingRise ? (1 - e) * pingPeak : 0};
}

CompactProgressRing::CompactProgressRing(const AppModel& model, double ringDiameter, QWidget* parent)
    : QWidget(parent), model_(model), diameter_(ringDiameter) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CompactProgressRing::setAppearance(Theme::Appearance appearance) {
    if (appearance == appearance_) return;
    appearance_ = appearance;
    update();
}

void CompactProgressRing::showMoment(const QDateTime& now) {
    // The old state's square is taken before it is overwritten, so the repaint also erases where
    // the previous ring or ping was drawn.
    const QRect before = reach(look_, ping_);
    look_ = look(model_, now);
    const auto& alert = model_.alert();
    if (alert && alert->stillRecording())
        ping_ = ping(FrameClock::referenceSeconds(now), diameter_);
    else
        ping_.reset();
    update(before.united(reach(look_, ping_)));
}

QRect CompactProgressRing::reach(const Look& look, const std::optional<Ping>& ping) const {
    // The scaled ring plus its line width and 3σ of glow on each side; a ping may reach further,
    // and 2 px more with outward rounding cover the antialiased edge.
    double side = diameter_ * look.scale + lineWidth + 6 * glowSigma;
    if (ping) side = std::max(side, ping->diameter + pingWidth);
    return centredSquare(QRectF(rect()).center(), side + 2).toAlignedRect();
}

QColor CompactProgressRing::color(Tone tone) const {
    switch (tone) {
    case Tone::timer:
        return Theme::timer.resolved(appearance_);
    case Tone::warmYellow:
        return Theme::warmYellow.resolved(appearance_);
    case Tone::red:
        return compactRed.resolved(appearance_);
    }
    return {};
}

void CompactProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle = centredSquare(centre, diameter_);

    painter.save();
    // Scaling about the centre rather than the widget's corner keeps the pulsing ring in place.
    painter.translate(centre);
    painter.scale(look_.scale, look_.scale);
    painter.translate(-centre);
    painter.setOpacity(look_.opacity);
    QColor track = Theme::timer.resolved(appearance_);
    track.setAlphaF(float(track.alphaF() * trackOpacity));
    painter.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    // An empty arc, as at the very start of an even hour, leaves only the track, with no glow and
    // no round caps.
    if (look_.to > look_.from) {
        if (look_.glow > 0) paintGlow(painter, circle);
        QPainterPath arc;
        arc.arcMoveTo(circle, qtAngle(look_.from));
        // qtAngle puts fraction 0 at 90° (12 o'clock), and the negative sweep runs clockwise.
        arc.arcTo(circle, qtAngle(look_.from), -(look_.to - look_.from) * 360);
        painter.setPen(QPen(color(look_.tone), lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
    }
    painter.restore();

    // The ping is drawn after the restore, so neither the pulse's scale nor the paused opacity
    // applies to it.
    if (ping_ && ping_->opacity > 0) {
        painter.setOpacity(ping_->opacity);
        painter.setPen(QPen(Theme::warmYellow.resolved(appearance_), pingWidth, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centredSquare(centre, ping_->diameter));
    }
}

// The glow along the arc: the kept glow of the whole ring, cut to a wedge a little wider than the
// arc so that its round ends glow too.
void CompactProgressRing::paintGlow(QPainter& painter, const QRectF& circle) {
    painter.save();
    painter.setOpacity(painter.opacity() * look_.glow);
    // The padding is half the line width plus 3σ of glow (7.1 px), as a fraction of the
    // circumference π·d: on an 80 px ring that is about 0.028 of the circle at each end.
    const double pad = (lineWidth / 2 + 3 * glowSigma) / (std::numbers::pi * diameter_);
    // Once the padded arc reaches the whole circle the glow is left unclipped.
    if (look_.to - look_.from + 2 * pad < 1) {
        // Bounds a diameter wider on every side give the wedge a radius of 1.5·d, so its straight
        // sides run past all of the ring's glow.
        const QRectF wedgeBounds = circle.adjusted(-diameter_, -diameter_, diameter_, diameter_);
        QPainterPath wedge;
        wedge.moveTo(circle.center());
        wedge.arcTo(wedgeBounds, qtAngle(look_.from - pad), -(look_.to - look_.from + 2 * pad) * 360);
        wedge.closeSubpath();
        painter.setClipPath(wedge, Qt::IntersectClip);
    }
    // The callback draws a full red ring blurred by glowSigma across the whole widget; the clip
    // set above then cuts it to the wedge.
    glowRing_.paint(painter, size(), 0, [&](QPainter& layer) {
        paintBlurred(layer, QRectF(rect()), glowSigma, [&](QPainter& ring) {
            ring.setRenderHint(QPainter::Antialiasing);
            ring.setPen(QPen(compactRed.resolved(appearance_), lineWidth));
            ring.setBrush(Qt::NoBrush);
            ring.drawEllipse(circle);
        });
    });
    painter.restore();
}

}  // namespace tellhaven
