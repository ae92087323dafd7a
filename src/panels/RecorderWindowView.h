#pragma once

#include "panels/FrameClock.h"
#include "panels/KeptPicture.h"
#include "panels/Theme.h"
#include "panels/Transition.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"

#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QGraphicsOpacityEffect;
class QMenu;
class QShortcut;

namespace tellhaven {

class AppModel;
class CompactNaming;
class CompactRecording;
class CompactStandby;
class CornerButton;
class LogoView;
class NamingView;
class Preferences;
class RecordButton;
class RecorderCaption;
class RingVisualizer;
class WindowDragArea;

// The whole content of the recorder panel: its rounded background, and either the compact view of
// the phase or the full layout: the logo, the centre (level ring and record button, or the naming
// view), the caption under it and the corner buttons. It takes the size the model gives the panel.
// It reads the model and the preferences, redraws whenever they change, and calls the model's
// operations directly. Main thread only.
//
// Clicks that no control takes reach the drag layer under every control.
class RecorderWindowView : public QWidget {
    Q_OBJECT

public:
    // The corner button under the pointer.
    enum class Hover { skip, delete_, pause };

    static constexpr QSize layoutSize{300, 320};
    static constexpr double compactRingDiameter = 51.2;
    static constexpr Theme::Color deleteRed{{0.96f, 0.30f, 0.36f}};

    // The duration clock every panel view, the tool tip and the menu-bar item share.
    static QString clock(double seconds);
    // The panel's rounded shape when it fills `bounds`.
    static QPainterPath outline(const QRectF& bounds);

    RecorderWindowView(AppModel& model, Preferences& preferences, Runtime& runtime, FrameClock& frames,
                       QWidget* parent = nullptr);
    ~RecorderWindowView() override;

    std::optional<Hover> hovered() const { return hovered_; }
    // What the background's right-click menu holds after the model's entries.
    void setMenuTail(std::function<void(QMenu&)> tail);
    Theme::Appearance appearance() const { return appearance_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void observeModel();
    void buildCornerButtons();
    // Brings every child in line with the model; safe to call again from inside itself.
    void render();
    void renderAppearance();
    void renderLayout(const QDateTime& now);
    // The compact view of the phase, or the full layout.
    QWidget* layoutFor(bool compact) const;
    std::array<QWidget*, 4> layouts() const;
    void renderCentre(const QDateTime& now);
    void renderCornerButtons(bool hoverChanged);
    void pointerEntered(Hover button);
    void pointerLeft(Hover button);
    bool silent() const;
    double silenceLimit() const;
    void followAnimations(const QDateTime& now);
    bool animationsSettled(const QDateTime& now) const;
    void showAnimatedValues(const QDateTime& now);
    // The rounded panel as drawn at `now`: while the layout switches, its size moves from the
    // last layout's to this one's, within the window.
    QRectF frameAt(const QDateTime& now) const;
    void paintBackground(QPainter& painter, const QRectF& frame) const;
    // Hands the drag layer what a control over it left: a press outside a button's circle, or
    // anywhere on a compact view that no control takes.
    void passToDragLayer(QEvent* event);

    AppModel& model_;
    Preferences& preferences_;
    FrameClock& frames_;

    WindowDragArea* dragArea_;
    // The full layout's parts sit on this, so that the layout fades as one.
    QWidget* fullLayout_;
    LogoView* logo_;
    RingVisualizer* ring_;
    RecordButton* recordButton_;
    NamingView* namingView_;
    RecorderCaption* caption_;
    CornerButton* skipButton_;
    CornerButton* pauseButton_;
    CornerButton* deleteButton_;
    QGraphicsOpacityEffect* recordButtonFade_;
    QGraphicsOpacityEffect* namingFade_;
    QShortcut* returnShortcut_;
    // All three are kept: a compact view's own button may end its phase.
    CompactStandby* compactStandby_;
    CompactRecording* compactRecording_;
    CompactNaming* compactNaming_;
    // The layout shown, and the one fading out while the phase enters or leaves naming with a
    // switch between the full and the compact layout.
    QWidget* shownLayout_ = nullptr;
    QWidget* leavingLayout_ = nullptr;
    QSize leavingSize_;
    // 0 shows the leaving layout, 1 the shown one.
    Transition layoutSwitch_{1};

    std::optional<Hover> hovered_;
    // The next render follows a change of `hovered_`, whose colours ease over.
    bool hoverChanged_ = false;
    bool rendering_ = false;
    bool renderAgain_ = false;
    // What the drag layer leaves comes back here, and goes no further.
    bool passing_ = false;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    bool namingShown_ = false;
    bool recordingShown_ = false;
    // 0 shows the record button, 1 the naming view; they cross-fade as naming begins and ends.
    Transition namingBlend_;
    Transition ringOpacity_;
    Transition ringScale_;
    // 0 draws the record button's start form, 1 its stop form.
    Transition buttonForm_;
    // The ring repaints part of the background on every frame.
    KeptPicture<std::pair<Theme::Appearance, QRectF>> background_;
    Subscription animationFrames_;
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
