#pragma once

#include "panels/FrameClock.h"
#include "panels/FrameFollower.h"
#include "panels/RingPainter.h"
#include "panels/RingSpoke.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace tellhaven {

// The level ring: 72 spokes on a circle around the record button, each as long as the recent
// level at its place, the ring turning slowly, coloured by a fixed left-to-right gradient that
// eases towards a warm colour while the room is silent, over a blurred copy as a glow. It draws
// around the centre of its rectangle and takes no clicks.
class RingVisualizer : public QWidget {
    Q_OBJECT

public:
    static constexpr int spokeCount = 72;
    static constexpr double radius = 70;

    using Spoke = RingSpoke;

    explicit RingVisualizer(FrameClock& frames, QWidget* parent = nullptr);

    // Levels in 0...1, oldest first.
    void setLevels(std::vector<float> levels);
    void setSilent(bool silent);
    // Applied by the caller about the ring's centre: the panel fades and shrinks the ring.
    void setScale(double scale);
    void setOpacity(double opacity);
    double scale() const { return scale_; }
    double opacity() const { return opacity_; }

    // How far the spokes are mixed towards the warm colour: the ring's only animation state.
    double warmth() const { return warmth_; }

    // The spokes of one frame at `t` seconds since the reference date.
    static std::vector<Spoke> spokes(const std::vector<float>& levels, double t, double warmth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame();
    // The square around the centre that the spokes and their glow may cover, in widget pixels.
    QRect reachRect() const;

    FrameClock& frames_;
    FrameFollower follower_{frames_, *this, [this] { onFrame(); }};
    std::vector<float> levels_;
    // How far from the centre the spokes of `levels_` may reach, round caps included.
    double spokeReach_ = 0;
    QRect drawnReach_;
    bool silent_ = false;
    double warmth_ = 0;
    double scale_ = 1;
    double opacity_ = 1;
    RingPainter painter_;
};

}  // namespace tellhaven
