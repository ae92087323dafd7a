#pragma once

#include "panels/FrameClock.h"
#include "panels/Theme.h"
#include "panels/FrameFollower.h"

#include <QAbstractButton>

#include <functional>

namespace tellhaven {

// The large round red button: the start form (large disc, microphone) or, while `recording`,
// the stop form (small disc, square). While `busy` it takes no clicks and, unless recording,
// shows a spinner. It draws centred in whatever rectangle its caller gives it; only the circle of
// its halo takes clicks. The caller passes every value and the action.
class RecordButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RecordButton(FrameClock& frames, QWidget* parent = nullptr);

    void setRecording(bool recording);
    void setBusy(bool busy);
    void setAction(std::function<void()> action);
    void setAppearance(Theme::Appearance appearance);
    // Callers that show the button smaller scale the whole drawing about its centre.
    void setScale(double scale);

    bool isRecording() const { return recording_; }
    bool isBusy() const { return busy_; }
    // The diameter of the circle that takes clicks, before scaling.
    double haloDiameter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void paintHalo(QPainter& painter) const;
    void paintDisc(QPainter& painter) const;
    void paintGlyph(QPainter& painter) const;

    FrameClock& frames_;
    bool recording_ = false;
    bool busy_ = false;
    // The spinner turns only while busy and not recording.
    FrameFollower follower_{frames_, *this, [this] { update(); }, [this] { return busy_ && !recording_; }};
    std::function<void()> action_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    double scale_ = 1;
};

}  // namespace tellhaven
