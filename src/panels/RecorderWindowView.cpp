/*
 * Builds the panel's content as four layouts, the full one and three compact views, over a drag
 * layer, then subscribes to the model, the meter and the preferences so that any change calls
 * render. Each render runs the appearance, layout, centre, corner-button and caption passes in
 * that order, then hands any unsettled Transition to the frame clock, whose ticks call
 * showAnimatedValues until all have settled. Mouse events and tool tips that reach the view itself
 * are sent on to the drag layer. paintEvent draws the rounded gradient background, whose frame
 * grows or shrinks with the layout switch.
 */
#include "panels/RecorderWindowView.h"

#include "app/AppModel.h"
#include "app/Prefs.h"
#include "panels/CompactNaming.h"
#include "panels/CompactRecording.h"
#include "panels/CompactStandby.h"
#include "panels/CornerButton.h"
#include "panels/Glyphs.h"
#include "panels/LogoView.h"
#include "panels/NamePill.h"
#include "panels/NamingView.h"
#include "panels/RecordButton.h"
#include "panels/RecorderCaption.h"
#include "app/RecorderClock.h"
#include "panels/RingVisualizer.h"
#include "panels/WindowDragArea.h"
#include "platform/Preferences.h"
#include "services/AudioMeter.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <algorithm>
#include <array>
#include <utility>

namespace tellhaven {

namespace {

// Shared by outline and by the hairline edge, which uses half a point less so the two stay
// concentric.
constexpr double cornerRadius = 20;
// Seconds of silence before the ring shows silence, used while the "silenceSeconds" preference is
// unset.
constexpr double defaultSilenceLimit = 15;
constexpr int logoTop = 16;
// The centre area sits under the logo, the spare height shared by the spacers above and below.
constexpr QRect centreArea{0, 69, 300, 200};
// The centre area's bottom (69 + 200), so the caption fills the last 51 points of the 320-point
// layout.
constexpr int captionTop = 269;
constexpr int cornerSideMargin = 12;
constexpr int cornerBottomMargin = 8;

// Drives the naming cross-fade and the fade between layouts.
const auto namingEase = Transition::Curve::easeInOut(0.25);
// Drives the ring's opacity and scale and the record button's form when recording starts or stops.
const auto ringSpring = Transition::Curve::spring(0.5, 0.8);

// Idle gives 0, recording 1, a paused recording 0.4.
double ringOpacityFor(bool recording, bool paused) { return recording ? (paused ? 0.4 : 1) : 0; }
// The ring grows from 0.7 to full size as recording starts.
double ringScaleFor(bool recording) { return recording ? 1 : 0.7; }
double buttonFormFor(bool recording) { return recording ? 1 : 0; }

// A rect of `size` whose centre is `centre`; e.g. centre (150, 169) and size 100×100 give (100,
// 119, 100×100).
QRect centredOn(QPointF centre, QSize size) {
    return QRectF(centre - QPointF(size.width(), size.height()) / 2, QSizeF(size)).toRect();
}

}  // namespace

// Qualified so the call reaches the namespace function rather than this static member of the same
// name.
QString RecorderWindowView::clock(double seconds) { return tellhaven::clock(seconds); }

QPainterPath RecorderWindowView::outline(const QRectF& bounds) {
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return shape;
}

// Members are built in declaration order, so the drag layer is the first child and every later
// sibling stacks above it.
RecorderWindowView::RecorderWindowView(AppModel& model, Preferences& preferences, Runtime& runtime, FrameClock& frames,
                                       QWidget* parent)
    : QWidget(parent),
      model_(model),
      preferences_(preferences),
      frames_(frames),
      dragArea_(new WindowDragArea(this)),
      fullLayout_(new QWidget(this)),
      logo_(new LogoView(fullLayout_)),
      ring_(new RingVisualizer(frames, fullLayout_)),
      recordButton_(new RecordButton(frames, fullLayout_)),
      namingView_(new NamingView(new NamePill(model, runtime, frames), fullLayout_)),
      caption_(new RecorderCaption(model, runtime, frames, fullLayout_)),
      skipButton_(new CornerButton(frames, 15, fullLayout_)),
      pauseButton_(new CornerButton(frames, 15, fullLayout_)),
      deleteButton_(new CornerButton(frames, 16, fullLayout_)),
      recordButtonFade_(new QGraphicsOpacityEffect(recordButton_)),
      namingFade_(new QGraphicsOpacityEffect(namingView_)),
      returnShortcut_(new QShortcut(QKeySequence(Qt::Key_Return), this)),
      compactStandby_(new CompactStandby(model, frames, this)),
      compactRecording_(new CompactRecording(model, preferences, frames, compactRingDiameter, this)),
      compactNaming_(new CompactNaming(model, runtime, frames, this)) {
    // The full layout's size; renderLayout later takes the size the model gives the panel.
    setFixedSize(layoutSize);
    dragArea_->setObjectName("dragArea");
    dragArea_->setGeometry(rect());
    fullLayout_->setObjectName("fullLayout");
    fullLayout_->setFixedSize(layoutSize);
    // showAnimatedValues casts each layout's graphicsEffect() to an opacity effect, which holds
    // only because of this line.
    for (QWidget* layout : layouts()) layout->setGraphicsEffect(new QGraphicsOpacityEffect(layout));
    compactStandby_->setObjectName("compactStandby");
    compactRecording_->setObjectName("compactRecording");
    compactNaming_->setObjectName("compactNaming");
    // The drag layer's click, double-click, menu and tool tip are all answered by the model.
    dragArea_->onClick = [this] { model_.dragLayerClicked(); };
    dragArea_->onDoubleClick = [this] { model_.bringVoiceMemosForward(); };
    dragArea_->menu = [this] { return model_.dragLayerMenu(); };
    dragArea_->toolTip = [this] { return model_.dragLayerToolTip(); };
    logo_->setObjectName("logo");
    ring_->setObjectName("levelRing");
    recordButton_->setObjectName("recordButton");
    namingView_->setObjectName("namingView");
    caption_->setObjectName("caption");

    // (150, 169), the point the ring, the record button and the naming view all centre on.
    const QPointF centre = QRectF(centreArea).center();
    // Centred across the 300-point width at its own size hint.
    logo_->setGeometry(QRect(QPoint((layoutSize.width() - logo_->sizeHint().width()) / 2, logoTop), logo_->sizeHint()));
    // The ring reaches past the centre area, as it may.
    ring_->setGeometry(centredOn(centre, ring_->sizeHint()));
    recordButton_->setGeometry(centredOn(centre, recordButton_->sizeHint()));
    namingView_->setGeometry(centredOn(centre, NamingView::size));
    caption_->setGeometry(0, captionTop, layoutSize.width(), layoutSize.height() - captionTop);
    recordButton_->setGraphicsEffect(recordButtonFade_);
    namingView_->setGraphicsEffect(namingFade_);
    // One button both starts and stops, choosing by the phase at the moment of the click.
    recordButton_->setAction([this] {
        if (model_.phase().recording())
            model_.stopRecording();
        else
            model_.startRecording();
    });
    buildCornerButtons();

    // The invisible default button of the idle panel.
    connect(returnShortcut_, &QShortcut::activated, this, [this] { model_.bringVoiceMemosForward(); });

    // The layout the panel opens with shows at once; only later changes are animated.
    shownLayout_ = layoutFor(model_.useCompact());
    // These start equal to the model, so the first renderCentre sees no change and starts no
    // animation.
    namingShown_ = model_.phase().naming() != nullptr;
    recordingShown_ = model_.phase().recording() != nullptr;
    namingBlend_.jump(namingShown_ ? 1 : 0);
    ringOpacity_.jump(ringOpacityFor(recordingShown_, model_.isPaused()));
    ringScale_.jump(ringScaleFor(recordingShown_));
    buttonForm_.jump(buttonFormFor(recordingShown_));

    // Observing before the first render means no change made after it is missed.
    observeModel();
    render();
}

RecorderWindowView::~RecorderWindowView() = default;

// Stored on the drag layer, which builds the right-click menu.
void RecorderWindowView::setMenuTail(std::function<void(QMenu&)> tail) { dragArea_->menuTail = std::move(tail); }

void RecorderWindowView::buildCornerButtons() {
    skipButton_->setObjectName("skipButton");
    skipButton_->setGlyph(Glyphs::forwardEnd);
    skipButton_->setAccessibleName("Skip renaming");
    skipButton_->setAction([this] { model_.skipNaming(); });
    // The skip button's cancel shortcut: it answers only while the button is shown and enabled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), skipButton_);
    connect(escape, &QShortcut::activated, this, [this] { model_.skipNaming(); });

    pauseButton_->setObjectName("pauseButton");
    pauseButton_->setAction([this] { model_.togglePause(); });

    deleteButton_->setObjectName("deleteButton");
    deleteButton_->setGlyph(Glyphs::xmark);
    deleteButton_->setAction([this] { model_.deleteRecording(); });

    // Bottom corners: the top edge is 320 − 8 − side, and the left pair is 12 in, the delete
    // button 12 in from the right.
    const int top = layoutSize.height() - cornerBottomMargin - CornerButton::side;
    // Skip and pause share the left corner; renderCornerButtons shows skip only while naming and
    // pause only while recording.
    skipButton_->move(cornerSideMargin, top);
    pauseButton_->move(cornerSideMargin, top);
    deleteButton_->move(layoutSize.width() - cornerSideMargin - CornerButton::side, top);

    // Each button reports its own Hover value; `hover = hover` is an init-capture, since a
    // structured binding cannot be captured by name before C++20.
    const std::pair<CornerButton*, Hover> buttons[] = {
        {skipButton_, Hover::skip}, {pauseButton_, Hover::pause}, {deleteButton_, Hover::delete_}};
    for (auto [button, hover] : buttons)
        button->setHoverHandlers([this, hover = hover] { pointerEntered(hover); },
                                 [this, hover = hover] { pointerLeft(hover); });
}

// Every source re-runs the whole render; the subscriptions are kept in observations_ with the
// view.
void RecorderWindowView::observeModel() {
    auto rerender = [this] { render(); };
    AudioMeter& meter = model_.meter();
    observations_.push_back(model_.phase.observe(rerender));
    observations_.push_back(model_.isPaused.observe(rerender));
    observations_.push_back(model_.isStarting.observe(rerender));
    observations_.push_back(model_.namingStatus.observe(rerender));
    observations_.push_back(model_.confirmingDelete.observe(rerender));
    observations_.push_back(model_.callHint.observe(rerender));
    observations_.push_back(model_.accessibilityGranted.observe(rerender));
    observations_.push_back(model_.alert.observe(rerender));
    observations_.push_back(model_.notice.observe(rerender));
    observations_.push_back(meter.levels.observe(rerender));
    observations_.push_back(meter.silentFor.observe(rerender));
    observations_.push_back(meter.isListening.observe(rerender));
    observations_.push_back(preferences_.observe(rerender));
}

// Marks the next render's colour change as one to ease rather than set.
void RecorderWindowView::pointerEntered(Hover button) {
    hovered_ = button;
    hoverChanged_ = true;
    render();
}

void RecorderWindowView::pointerLeft(Hover button) {
    // An enter on the next button may arrive before the leave of the last one.
    if (hovered_ == button) hovered_.reset();
    hoverChanged_ = true;
    // Leaving the delete button drops an armed confirmation, except while the naming status is
    // busy.
    if (button == Hover::delete_ && !model_.namingStatus().isBusy()) model_.confirmingDelete.set(false);
    render();
}

double RecorderWindowView::silenceLimit() const {
    // Falls back to 15 seconds only when the preference holds no value at all.
    return preferences_.value("silenceSeconds") ? preferences_.doubleValue("silenceSeconds") : defaultSilenceLimit;
}

bool RecorderWindowView::silent() const {
    const AudioMeter& meter = model_.meter();
    // Silent only while listening; with the default limit, 15 seconds of silence counts, 14.9 does
    // not.
    return meter.isListening() && meter.silentFor() >= silenceLimit();
}

// Showing or hiding a button under the pointer sends it an enter or a leave at once, which
// renders again; that render waits until this one is done.
void RecorderWindowView::render() {
    // A nested call only asks for another pass, so no pass starts while one is half done.
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    rendering_ = true;
    do {
        renderAgain_ = false;
        // Read afresh each pass, so a repeated pass animates from its own time.
        const QDateTime now = frames_.frameDate();
        // Taken once per pass, so a hover that arrives during a pass eases on the next one.
        const bool hoverChanged = std::exchange(hoverChanged_, false);
        renderAppearance();
        renderLayout(now);
        renderCentre(now);
        renderCornerButtons(hoverChanged);
        // The caption's state is worked out last among the content, after the corner buttons and
        // hover are current.
        const auto state = RecorderCaption::State::of(model_, hovered_, silenceLimit());
        caption_->setContent(RecorderCaption::contentFor(state, model_.phase().recording() != nullptr), appearance_);
        // Runs each pass, so animations begun by a nested change are also followed.
        followAnimations(now);
    } while (renderAgain_);
    rendering_ = false;
}

void RecorderWindowView::renderAppearance() {
    const auto scheme = Prefs::colorScheme(preferences_);
    // No stored scheme follows the desktop; otherwise the preference picks dark or light.
    const Theme::Appearance appearance = !scheme                               ? Theme::systemAppearance()
                                         : *scheme == Prefs::ColorScheme::dark ? Theme::Appearance::dark
                                                                               : Theme::Appearance::light;
    // Unchanged appearances leave the children alone; a change repaints the background, whose
    // colours depend on it.
    if (appearance == appearance_) return;
    appearance_ = appearance;
    logo_->setAppearance(appearance);
    recordButton_->setAppearance(appearance);
    namingView_->setAppearance(appearance);
    compactStandby_->setAppearance(appearance);
    compactRecording_->setAppearance(appearance);
    compactNaming_->setAppearance(appearance);
    update();
}

// The full layout whenever compact is off; otherwise recording, then naming, then standby, in that
// order of precedence.
QWidget* RecorderWindowView::layoutFor(bool compact) const {
    const AppModel::Phase& phase = model_.phase();
    if (!compact) return fullLayout_;
    if (phase.recording()) return compactRecording_;
    if (phase.naming()) return compactNaming_;
    return compactStandby_;
}

// The order is fixed; showAnimatedValues and renderLayout walk all four each time.
std::array<QWidget*, 4> RecorderWindowView::layouts() const {
    return {fullLayout_, compactStandby_, compactRecording_, compactNaming_};
}

// The compact view of the phase, or the full layout, at the size the model gives the panel.
// Entering or leaving naming, the one layout fades into the other.
void RecorderWindowView::renderLayout(const QDateTime& now) {
    const AppModel::Phase& phase = model_.phase();
    QWidget* wanted = layoutFor(model_.useCompact());
    // A new layout fades in only when naming begins or ends at the same time; any other switch
    // shows at once.
    if (wanted != shownLayout_) {
        const bool namingChanged = (phase.naming() != nullptr) != namingShown_;
        leavingLayout_ = namingChanged ? shownLayout_ : nullptr;
        // Taken before the resize below, so frameAt can grow the frame from the old size to the
        // new one.
        leavingSize_ = size();
        shownLayout_ = wanted;
        layoutSwitch_.jump(0);
        if (leavingLayout_)
            layoutSwitch_.animate(1, now, namingEase);
        else
            layoutSwitch_.jump(1);
    }
    // The model decides the size; the drag layer is stretched with it so it stays under the whole
    // view.
    const QSize size = model_.layoutSize();
    if (this->size() != size) {
        setFixedSize(size);
        dragArea_->setGeometry(rect());
    }
    for (QWidget* layout : layouts()) {
        // Each layout is centred; e.g. a 300×320 layout in a 300×320 view sits at (0, 0).
        layout->move((width() - layout->width()) / 2, (height() - layout->height()) / 2);
        // The layout on its way out takes no clicks.
        layout->setAttribute(Qt::WA_TransparentForMouseEvents, layout != shownLayout_);
    }
}

void RecorderWindowView::renderCentre(const QDateTime& now) {
    const AppModel::Phase& phase = model_.phase();
    const bool naming = phase.naming() != nullptr;
    const bool recording = phase.recording() != nullptr;
    // The cross-fade starts only on a real change, measured against what was last shown.
    if (naming != namingShown_) {
        namingShown_ = naming;
        namingBlend_.animate(naming ? 1 : 0, now, namingEase);
    }
    const double opacity = ringOpacityFor(recording, model_.isPaused());
    const bool recordingChanged = recording != recordingShown_;
    if (recordingChanged) {
        recordingShown_ = recording;
        // Starting or stopping springs both opacity and scale together.
        ringOpacity_.animate(opacity, now, ringSpring);
        ringScale_.animate(ringScaleFor(recording), now, ringSpring);
    } else if (ringOpacity_.target() != opacity) {
        // Pausing and resuming are not animated.
        ringOpacity_.jump(opacity);
    }
    // The ring gets fresh levels on every render, which the meter's levels observation triggers.
    ring_->setLevels(model_.meter().levels());
    ring_->setSilent(silent());
    // While naming the record button fades out as it last stood. Otherwise it springs to its other
    // form with the ring; back from naming it shows its start form at once.
    if (!naming) {
        // Left untouched while naming, so the fading button keeps its last look.
        recordButton_->setRecording(recording);
        recordButton_->setBusy(model_.isStarting());
        const double form = buttonFormFor(recording);
        if (recordingChanged)
            buttonForm_.animate(form, now, ringSpring);
        else if (buttonForm_.target() != form)
            buttonForm_.jump(form);
    }
    // The layer on its way out takes no clicks.
    recordButton_->setAttribute(Qt::WA_TransparentForMouseEvents, naming);
    namingView_->setAttribute(Qt::WA_TransparentForMouseEvents, !naming);
    // Return reaches the model only while idle.
    returnShortcut_->setEnabled(phase.isIdle());
    showAnimatedValues(now);
}

// Visibility, enabled state, glyph, accessible name and colour of the three corner buttons, set
// from the model each render.
void RecorderWindowView::renderCornerButtons(bool hoverChanged) {
    const AppModel::Phase& phase = model_.phase();
    const bool naming = phase.naming() != nullptr;
    const bool busy = model_.namingStatus().isBusy();
    const bool paused = model_.isPaused();
    const bool armed = model_.confirmingDelete();

    // Each render would otherwise tell assistive technology of a new name.
    auto name = [](QWidget* button, const QString& text) {
        if (button->accessibleName() != text) button->setAccessibleName(text);
    };
    skipButton_->setVisible(naming);
    // A busy naming status disables skip and delete but leaves them shown.
    skipButton_->setEnabled(!busy);
    deleteButton_->setVisible(naming);
    deleteButton_->setEnabled(!busy);
    // Armed, a second press on delete confirms; the name says so.
    name(deleteButton_, armed ? "Confirm delete recording" : "Delete recording");
    pauseButton_->setVisible(phase.recording() != nullptr);
    pauseButton_->setGlyph(paused ? Glyphs::play : Glyphs::pause);
    name(pauseButton_, paused ? "Resume recording" : "Pause recording");

    const QColor rest = Theme::caption.resolved(appearance_);
    const QColor warm = Theme::warmYellow.resolved(appearance_);
    // The hover colour eases only when this render follows a hover change.
    skipButton_->setColor(hovered_ == Hover::skip ? warm : rest, hoverChanged);
    pauseButton_->setColor(hovered_ == Hover::pause ? warm : rest, hoverChanged);
    // Delete turns red when hovered or armed, whichever holds.
    deleteButton_->setColor(hovered_ == Hover::delete_ || armed ? deleteRed.resolved(appearance_) : rest, hoverChanged);
}

// Applies every Transition's value at `now`; the frame clock calls it alone, without a full
// render.
void RecorderWindowView::showAnimatedValues(const QDateTime& now) {
    const double blend = namingBlend_.valueAt(now);
    const bool blendSettled = namingBlend_.settledAt(now);
    // Shown while any part is visible or while it is heading in, so a fade-in starts on its first
    // frame.
    namingView_->setVisible(blend > 0 || namingBlend_.target() > 0);
    namingFade_->setOpacity(blend);
    // Once settled, the effect is switched off so the view draws directly.
    namingFade_->setEnabled(!blendSettled);
    recordButton_->setVisible(blend < 1 || namingBlend_.target() < 1);
    recordButtonFade_->setOpacity(1 - blend);
    recordButtonFade_->setEnabled(!blendSettled);

    // The spring overshoots; an opacity cannot.
    ring_->setOpacity(std::clamp(ringOpacity_.valueAt(now), 0.0, 1.0));
    ring_->setScale(ringScale_.valueAt(now));
    recordButton_->setFormProgress(buttonForm_.valueAt(now));
    // An invisible ring need not follow the frames.
    ring_->setVisible(!(ringOpacity_.target() == 0 && ringOpacity_.settledAt(now)));

    const double shown = layoutSwitch_.valueAt(now);
    const bool switching = !layoutSwitch_.settledAt(now);
    for (QWidget* layout : layouts()) {
        // The shown layout takes the switch value, the leaving one its complement while switching,
        // any other 0.
        const double opacity = layout == shownLayout_ ? shown : layout == leavingLayout_ && switching ? 1 - shown : 0;
        // The shown layout stays visible even at 0, the start of its fade.
        layout->setVisible(opacity > 0 || layout == shownLayout_);
        auto* fade = static_cast<QGraphicsOpacityEffect*>(layout->graphicsEffect());
        fade->setOpacity(opacity);
        fade->setEnabled(opacity < 1);
    }
    // While the frame is still changing, or on the frame that finishes the switch, the background
    // is repainted.
    if (switching || leavingLayout_) update();
    if (!switching) leavingLayout_ = nullptr;
}

// Also waits for leavingLayout_ to clear, which takes one more frame after the switch settles.
bool RecorderWindowView::animationsSettled(const QDateTime& now) const {
    return namingBlend_.settledAt(now) && ringOpacity_.settledAt(now) && ringScale_.settledAt(now) &&
           buttonForm_.settledAt(now) && layoutSwitch_.settledAt(now) && !leavingLayout_;
}

// Each call replaces the subscription, so at most one frame callback runs at a time.
void RecorderWindowView::followAnimations(const QDateTime& now) {
    if (animationsSettled(now)) {
        animationFrames_.reset();
        return;
    }
    animationFrames_ = frames_.subscribe([this](const QDateTime& frame) {
        showAnimatedValues(frame);
        // The callback drops its own subscription once everything has settled.
        if (animationsSettled(frame)) animationFrames_.reset();
    });
}

bool RecorderWindowView::event(QEvent* event) {
    // The desktop's light or dark look changed; it counts while the appearance follows it.
    if (event->type() == QEvent::ApplicationPaletteChange) render();
    // Tool tips go to the drag layer, which asks the model for the text.
    if (event->type() == QEvent::ToolTip) {
        passToDragLayer(event);
        return true;
    }
    return QWidget::event(event);
}

// Presses on the view itself are ones no child took, and all belong to the drag layer.
void RecorderWindowView::mousePressEvent(QMouseEvent* event) { passToDragLayer(event); }
void RecorderWindowView::mouseDoubleClickEvent(QMouseEvent* event) { passToDragLayer(event); }
void RecorderWindowView::mouseMoveEvent(QMouseEvent* event) { passToDragLayer(event); }
void RecorderWindowView::mouseReleaseEvent(QMouseEvent* event) { passToDragLayer(event); }

// The drag layer fills the view, so a position in one is the same in the other.
void RecorderWindowView::passToDragLayer(QEvent* event) {
    // An event the drag layer sends back is marked ignored and goes no further.
    if (passing_) {
        event->ignore();
        return;
    }
    passing_ = true;
    QApplication::sendEvent(dragArea_, event);
    passing_ = false;
}

void RecorderWindowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // In a see-through window nothing lies beneath the background but the cleared backing store,
    // so a copy shows the same as a blend and costs a fraction: the ring's square is painted
    // anew every frame.
    if (window()->testAttribute(Qt::WA_TranslucentBackground) && !autoFillBackground())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Draws the frame at the clock's current frame time, matching the animated values.
    const QRectF frame = frameAt(frames_.frameDate());
    // Appearance and frame are handed over with the callback that paints from them.
    background_.paint(painter, size(), {appearance_, frame},
                      [this, frame](QPainter& background) { paintBackground(background, frame); });
}

// Without a switch the frame is the view's own rect.
QRectF RecorderWindowView::frameAt(const QDateTime& now) const {
    const QRectF bounds(rect());
    if (!leavingLayout_) return bounds;
    const double t = layoutSwitch_.valueAt(now);
    // E.g. from a 300×320 layout to a 200×60 one, at t = 0.5 the frame is 250×190, centred in the
    // view.
    QRectF frame(0, 0, leavingSize_.width() + (width() - leavingSize_.width()) * t,
                 leavingSize_.height() + (height() - leavingSize_.height()) * t);
    frame.moveCenter(bounds.center());
    return frame;
}

// A frame larger than the window is cut to the window's own rounded shape.
void RecorderWindowView::paintBackground(QPainter& painter, const QRectF& frame) const {
    const QRectF bounds(rect());
    // Clipped to the view so the rounded corners stay inside the window.
    const QRectF shown = frame.intersected(bounds);
    const QPainterPath shape = outline(shown);
    QLinearGradient gradient(shown.topLeft(), shown.bottomLeft());
    gradient.setColorAt(0, Theme::backgroundTop.resolved(appearance_));
    gradient.setColorAt(1, Theme::backgroundBottom.resolved(appearance_));
    painter.fillPath(shape, gradient);
    QPainterPath edge;
    // Inset by half a point so the 1-point pen lies wholly inside the shape.
    edge.addRoundedRect(shown.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(Theme::hairline.resolved(appearance_), 1));
    painter.drawPath(edge);
}

}  // namespace tellhaven
