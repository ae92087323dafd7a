#pragma once

#include "panels/KeptPicture.h"
#include "panels/Theme.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace tellhaven {

class AppModel;

// The thin ring of the compact recording view: the place within the current hour, or the
// automatic-stop countdown; with the expanding ping of the still-recording reminder around it.
// It takes no clicks and draws only when its owner shows it a new moment.
class CompactProgressRing : public QWidget {
    Q_OBJECT

public:
    enum class Tone { timer, warmYellow, red };

    // What the ring shows at one moment. The arc runs clockwise from 12 o'clock, from `from` to
    // `to`, as fractions of the circle; `opacity` and `scale` apply to the track and arc together.
    struct Look {
        double from = 0;
        double to = 0;
        Tone tone = Tone::timer;
        double opacity = 1;
        double scale = 1;
        // Opacity of the arc's red glow.
        double glow = 0;
    };
    struct Ping {
        double diameter;
        double opacity;
    };

    static Look look(const AppModel& model, const QDateTime& now);
    // The ping at `t` seconds since the reference date around a ring of `ringDiameter`.
    static Ping ping(double t, double ringDiameter);

    CompactProgressRing(const AppModel& model, double ringDiameter, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);
    void showMoment(const QDateTime& now);

    const Look& shownLook() const { return look_; }
    // None unless the still-recording reminder is up.
    std::optional<Ping> shownPing() const { return ping_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The square around the centre that a look and a ping may cover.
    QRect reach(const Look& look, const std::optional<Ping>& ping) const;
    QColor color(Tone tone) const;
    void paintGlow(QPainter& painter, const QRectF& circle);

    const AppModel& model_;
    double diameter_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    Look look_;
    std::optional<Ping> ping_;
    // The glow of a full ring, blurred once; each frame shows the part along the arc.
    KeptPicture<int> glowRing_;
};

}  // namespace tellhaven
