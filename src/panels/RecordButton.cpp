#include "panels/RecordButton.h"

#include "panels/GaussianBlur.h"
#include "panels/Glyphs.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace tellhaven {

namespace {

// Room around the start form's halo for its disc's shadow.
constexpr double naturalSide = 180;

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A circle of `diameter` about the origin with a 1-point border inside its edge.
void paintBorderedCircle(QPainter& painter, double diameter, const QBrush& fill, const QColor& border) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(0, 0), diameter / 2, diameter / 2);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), diameter / 2 - 0.5, diameter / 2 - 0.5);
}

}  // namespace

RecordButton::RecordButton(FrameClock& frames, QWidget* parent) : QAbstractButton(parent), frames_(frames) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName("Start recording");
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void RecordButton::setRecording(bool recording) {
    if (recording_ == recording) return;
    recording_ = recording;
    setAccessibleName(recording ? "Stop recording" : "Start recording");
    follower_.refresh();
    update();
}

void RecordButton::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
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

double RecordButton::haloDiameter() const { return recording_ ? 104 : 132; }

QSize RecordButton::sizeHint() const {
    const int side = int(std::ceil(naturalSide * scale_));
    return {side, side};
}

bool RecordButton::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return std::hypot(offset.x(), offset.y()) <= haloDiameter() * scale_ / 2;
}


void RecordButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.scale(scale_, scale_);
    paintHalo(painter);
    paintDisc(painter);
    paintGlyph(painter);
}

void RecordButton::paintHalo(QPainter& painter) const {
    if (recording_)
        paintBorderedCircle(painter, 104, Theme::disc.resolved(appearance_), Theme::hairline.resolved(appearance_));
    else
        paintBorderedCircle(painter, 132, withOpacity(Theme::redBottom.resolved(appearance_), 0.07),
                            withOpacity(Theme::redTop.resolved(appearance_), 0.22));
}

void RecordButton::paintDisc(QPainter& painter) const {
    const double diameter = recording_ ? 78 : 102;
    const double radius = diameter / 2;
    const QColor shadow = withOpacity(Theme::redBottom.resolved(appearance_), recording_ ? 0.35 : 0.55);
    // A shadow's blur radius spreads about twice the Gaussian's standard deviation.
    const double blur = (recording_ ? 10 : 24) / 2.0;
    const QRectF bounds(-radius, -radius, diameter, diameter);
    paintBlurred(painter, bounds, blur, [&](QPainter& layer) {
        layer.setPen(Qt::NoPen);
        layer.setBrush(shadow);
        layer.drawEllipse(bounds);
    });
    QLinearGradient gradient(0, -radius, 0, radius);
    gradient.setColorAt(0, Theme::redTop.resolved(appearance_));
    gradient.setColorAt(1, Theme::redBottom.resolved(appearance_));
    paintBorderedCircle(painter, diameter, gradient, withOpacity(Qt::white, 0.18));
}

void RecordButton::paintGlyph(QPainter& painter) const {
    if (recording_) {
        Glyphs::stop(painter, QRectF(-13.5, -13.5, 27, 27), withOpacity(Qt::white, 0.94));
    } else if (busy_) {
        Glyphs::spinner(painter, QRectF(-14, -14, 28, 28), Qt::white,
                        FrameClock::referenceSeconds(frames_.frameDate()));
    } else {
        Glyphs::microphone(painter, QRectF(-19, -19, 38, 38), withOpacity(Qt::white, 0.95));
    }
}

}  // namespace tellhaven
