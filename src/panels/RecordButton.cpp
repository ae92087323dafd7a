/*
 * Paints and drives the round record button. The setters store state and ask for a repaint, and
 * paintEvent draws the halo, the disc and the glyphs about the widget's centre, scaled by scale_.
 * The raw form_ sets sizes, while its copy clamped to 0–1 blends colours and glyphs. The static
 * body goes through body_, keyed on form, appearance, scale and whether the spinner turns, and a
 * turning spinner is drawn straight onto the widget on each frame. Clicks inside the scaled halo
 * circle run the stored action.
 */
#include "panels/RecordButton.h"

#include "panels/GaussianBlur.h"
#include "panels/Glyphs.h"
#include "panels/LinearMix.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tellhaven {

namespace {

// Room around the start form's halo for its disc's shadow.
constexpr double naturalSide = 180;

// Not clamped, so a progress below 0 or above 1 carries a size past either end, as the spring
// overshoot needs.
double lerp(double from, double to, double progress) { return from + (to - from) * progress; }

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A circle of `diameter` about the origin with a 1-point border inside its edge.
void paintBorderedCircle(QPainter& painter, double diameter, const QBrush& fill, const QColor& border) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(0, 0), diameter / 2, diameter / 2);
    // The border's centre line sits half a point inside the edge, so its 1-point width stays
    // within `diameter`.
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), diameter / 2 - 0.5, diameter / 2 - 0.5);
}

}  // namespace

RecordButton::RecordButton(FrameClock& frames, QWidget* parent) : QAbstractButton(parent), frames_(frames) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName("Start recording");
    // If no action was set, a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void RecordButton::setRecording(bool recording) {
    if (recording_ == recording) return;
    recording_ = recording;
    // The form jumps straight to 0 or 1; any animation comes from later setFormProgress calls.
    form_ = recording ? 1 : 0;
    setAccessibleName(recording ? "Stop recording" : "Start recording");
    // The follower's condition reads recording_ and busy_, so it is refreshed after either one
    // changes.
    follower_.refresh();
    update();
}

void RecordButton::setFormProgress(double progress) {
    if (form_ == progress) return;
    form_ = progress;
    update();
}

void RecordButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    // Disabling the button keeps it from taking clicks while it is busy.
    setEnabled(!busy);
    follower_.refresh();
    update();
}

void RecordButton::setAction(std::function<void()> action) { action_ = std::move(action); }

void RecordButton::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    update();
}

void RecordButton::setScale(double scale) {
    scale_ = scale;
    updateGeometry();
    update();
}

// These match the halo's end sizes in paintHalo. Hit testing uses the recorded state, not the
// animated form, so during a switch the clickable circle already has its final size.
double RecordButton::haloDiameter() const { return recording_ ? 104 : 132; }

QSize RecordButton::sizeHint() const {
    // 180 × scale, rounded up: at scale 0.5 the hint is 90 × 90.
    const int side = int(std::ceil(naturalSide * scale_));
    return {side, side};
}

bool RecordButton::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    // Compares the distance from the centre with the scaled halo radius: at scale 1 and not
    // recording, a click 66 points from the centre hits and one 67 points away misses.
    return std::hypot(offset.x(), offset.y()) <= haloDiameter() * scale_ / 2;
}


void RecordButton::paintEvent(QPaintEvent*) {
    // Colours and glyphs cannot overshoot as sizes do.
    const double stop = std::clamp(form_, 0.0, 1.0);
    // Only a turning spinner changes from one frame to the next.
    const bool spinning = busy_ && stop < 1;
    // Both painters get the same transform, with the origin at the widget's centre and then the
    // scale, so the drawing code works in unscaled coordinates about (0, 0).
    auto centred = [this](QPainter& painter) {
        painter.translate(QRectF(rect()).center());
        painter.scale(scale_, scale_);
    };
    QPainter painter(this);
    // While spinning, the glyph is left out of the body and painted afterwards on the outer
    // painter, so it still lies on top of the disc.
    body_.paint(painter, size(), {form_, appearance_, scale_, spinning}, [&](QPainter& body) {
        centred(body);
        paintHalo(body, stop);
        paintDisc(body, stop);
        if (!spinning) paintGlyphs(body, stop);
    });
    if (spinning) {
        // The spinner goes on the widget's own painter, which needs its own antialiasing and
        // centring here.
        painter.setRenderHint(QPainter::Antialiasing);
        centred(painter);
        paintGlyphs(painter, stop);
    }
}

void RecordButton::paintHalo(QPainter& painter, double stop) const {
    // The halo fades from a faint red to the disc colour as stop rises, while its diameter follows
    // the unclamped form_ from 132 to 104.
    const QColor fill = linearMix(withOpacity(Theme::redBottom.resolved(appearance_), 0.07),
                                  Theme::disc.resolved(appearance_), stop);
    const QColor border = linearMix(withOpacity(Theme::redTop.resolved(appearance_), 0.22),
                                    Theme::hairline.resolved(appearance_), stop);
    paintBorderedCircle(painter, lerp(132, 104, form_), fill, border);
}

void RecordButton::paintDisc(QPainter& painter, double stop) const {
    const double diameter = lerp(102, 78, form_);
    const double radius = diameter / 2;
    // Toward the stop form the shadow grows fainter and tighter: at stop 0.5 its opacity is 0.45
    // and its blur is 17 / 2 = 8.5.
    const QColor shadow = withOpacity(Theme::redBottom.resolved(appearance_), lerp(0.55, 0.35, stop));
    // A shadow's blur radius spreads about twice the Gaussian's standard deviation.
    const double blur = lerp(24, 10, stop) / 2;
    const QRectF bounds(-radius, -radius, diameter, diameter);
    // The shadow is painted first, over the disc's own bounds, so the disc covers its centre.
    paintBlurred(painter, bounds, blur, [&](QPainter& layer) {
        layer.setPen(Qt::NoPen);
        layer.setBrush(shadow);
        layer.drawEllipse(bounds);
    });
    // The gradient runs from the disc's top edge to its bottom edge.
    QLinearGradient gradient(0, -radius, 0, radius);
    gradient.setColorAt(0, Theme::redTop.resolved(appearance_));
    gradient.setColorAt(1, Theme::redBottom.resolved(appearance_));
    paintBorderedCircle(painter, diameter, gradient, withOpacity(Qt::white, 0.18));
}

// The start form's glyph fades out as the stop form's fades in.
void RecordButton::paintGlyphs(QPainter& painter, double stop) const {
    // At stop 0 only the start glyph shows and at 1 only the square. In between both are drawn
    // with complementary opacities: stop 0.25 gives the square 0.235 and the microphone 0.7125.
    if (stop > 0) Glyphs::stop(painter, QRectF(-13.5, -13.5, 27, 27), withOpacity(Qt::white, 0.94 * stop));
    if (stop >= 1) return;
    // The spinner's phase comes from the frame clock's current frame date, turned into seconds.
    if (busy_)
        Glyphs::spinner(painter, QRectF(-14, -14, 28, 28), withOpacity(Qt::white, 1 - stop),
                        FrameClock::referenceSeconds(frames_.frameDate()));
    else
        Glyphs::microphone(painter, QRectF(-19, -19, 38, 38), withOpacity(Qt::white, 0.95 * (1 - stop)));
}

}  // namespace tellhaven
