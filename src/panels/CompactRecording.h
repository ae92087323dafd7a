#pragma once

#include "panels/FrameClock.h"
#include "panels/FrameFollower.h"
#include "panels/Theme.h"
#include "runtime/Observed.h"

#include <QDateTime>
#include <QWidget>

#include <vector>

namespace tellhaven {

class AppModel;
class CompactProgressRing;
class Preferences;
class RecordButton;
class RingVisualizer;
class WarningBadge;

// The recording panel in its small form: the level ring and the stop button, scaled down, inside
// a thin ring that shows the place within the hour or the automatic-stop countdown, with a ping
// while the still-recording reminder is up and a badge while a notice is shown. The view moves
// on at most every 0.05 s; the level ring follows every frame on its own. Main thread only.
class CompactRecording : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{96, 96};
    static constexpr Duration redrawInterval = seconds(0.05);

    CompactRecording(AppModel& model, Preferences& preferences, FrameClock& frames, double ringDiameter,
                     QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void renderLevels();
    void onFrame();
    void showMoment(const QDateTime& now);
    double silenceLimit() const;

    AppModel& model_;
    Preferences& preferences_;
    FrameClock& frames_;
    RingVisualizer* ring_;
    CompactProgressRing* progress_;
    RecordButton* button_;
    WarningBadge* badge_;
    QDateTime shownMoment_;
    FrameFollower follower_{frames_, *this, [this] { onFrame(); }};
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
