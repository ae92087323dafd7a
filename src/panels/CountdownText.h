#pragma once

#include "panels/FrameClock.h"
#include "panels/FrameFollower.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

namespace tellhaven {

// The automatic-stop countdown, "Stopping in 12s", pulsing in size and glow faster as the
// deadline comes closer. It takes no clicks.
class CountdownText : public QWidget {
    Q_OBJECT

public:
    // What one frame shows.
    struct Frame {
        QString text;
        double rate;   // pulses a second
        double pulse;  // 0 at rest, 1 at the top of a pulse
        double scale() const { return 1 + 0.1 * pulse; }
        double glowOpacity() const { return 0.75 * pulse; }
    };

    CountdownText(FrameClock& frames, QDateTime deadline, QColor color, double size, QWidget* parent = nullptr);

    Frame frameAt(const QDateTime& now) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame();

    FrameClock& frames_;
    FrameFollower follower_{frames_, *this, [this] { onFrame(); }};
    QDateTime deadline_;
    QColor color_;
    QString shownText_;
};

}  // namespace tellhaven
