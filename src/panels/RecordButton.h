#pragma once

#include "panels/FrameClock.h"
#include "panels/FrameFollower.h"
#include "panels/KeptPicture.h"
#include "panels/Theme.h"

#include <QAbstractButton>

#include <functional>
#include <tuple>

namespace tellhaven {

// The large round red button: the start form (large disc, microphone) or, while `recording`,
// the stop form (small disc, square). While `busy` it takes no clicks and, unless recording,
// shows a spinner. It draws centred in whatever rectangle its caller gives it; only the circle of
// its halo takes clicks. The caller passes every value and the action, and animates the switch
// between the forms.
class RecordButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RecordButton(FrameClock& frames, QWidget* parent = nullptr);

    // Shows the form at once; a caller that animates the switch follows with `setFormProgress`.
    void setRecording(bool recording);
    // Draws the button part of the way from the start form (0) to the stop form (1): sizes follow
    // the progress, past either end too, as a spring overshoots; colours and glyphs cross-fade.
    void setFormProgress(double progress);
    void setBusy(bool busy);
    void setAction(std::function<void()> action);
    void setAppearance(Theme::Appearance appearance);
    // Callers that show the button smaller scale the whole drawing about its centre.
    void setScale(double scale);

    bool isRecording() const { return recording_; }
    bool isBusy() const { return busy_; }
    double formProgress() const { return form_; }
    // The diameter of the circle that takes clicks, before scaling.
    double haloDiameter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void paintHalo(QPainter& painter, double stop) const;
    void paintDisc(QPainter& painter, double stop) const;
    void paintGlyphs(QPainter& painter, double stop) const;

    FrameClock& frames_;
    bool recording_ = false;
    bool busy_ = false;
    double form_ = 0;
    // The spinner turns only while busy and not recording.
    FrameFollower follower_{frames_, *this, [this] { update(); }, [this] { return busy_ && !recording_; }};
    std::function<void()> action_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    double scale_ = 1;
    // The halo, the disc with its shadow and, unless it is the spinner, the glyph.
    KeptPicture<std::tuple<double, Theme::Appearance, double, bool>> body_;
};

}  // namespace tellhaven
