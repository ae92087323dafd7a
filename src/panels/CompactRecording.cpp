/*
 * Assembles the compact recording view: the level ring, the progress ring and the stop button
 * stacked over the same square, with a warning badge in the top-right corner. Model changes call
 * render, meter and preference changes call renderLevels, and every frame reaches onFrame through
 * the follower. onFrame throttles the moving parts to redrawInterval. showMoment is where the
 * progress ring moves on and the accessible name gets the elapsed time.
 */
#include "panels/CompactRecording.h"

#include "app/AppModel.h"
#include "app/RecorderClock.h"
#include "panels/CompactProgressRing.h"
#include "panels/RecordButton.h"
#include "panels/RingVisualizer.h"
#include "panels/WarningBadge.h"
#include "platform/Preferences.h"
#include "services/AudioMeter.h"

namespace tellhaven {

namespace {

constexpr double defaultSilenceLimit = 15;
constexpr double levelRingScale = 0.42;
constexpr double pausedLevelRingOpacity = 0.35;
constexpr double buttonScale = 0.42;
constexpr double badgeSize = 14;
constexpr int badgeMargin = 6;

}  // namespace

CompactRecording::CompactRecording(AppModel& model, Preferences& preferences, FrameClock& frames,
                                   double ringDiameter, QWidget* parent)
    : QWidget(parent),
      model_(model),
      preferences_(preferences),
      frames_(frames),
      ring_(new RingVisualizer(frames, this)),
      progress_(new CompactProgressRing(model, ringDiameter, this)),
      button_(new RecordButton(frames, this)),
      badge_(new WarningBadge(badgeSize, this)) {
    setFixedSize(size);
    ring_->setObjectName("compactLevelRing");
    ring_->setGeometry(rect());
    ring_->setScale(levelRingScale);
    progress_->setObjectName("compactProgressRing");
    progress_->setGeometry(rect());
    button_->setObjectName("compactStopButton");
    button_->setGeometry(rect());
    button_->setScale(buttonScale);
    button_->setRecording(true);
    button_->setAction([this] { model_.stopRecording(); });
    badge_->setObjectName("compactRecordingBadge");
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The badge sits 6 px in from the top and right edges.
    badge_->move(width() - badgeMargin - badge_->width(), badgeMargin);

    auto rerender = [this] { render(); };
    // The levels come faster than the view moves on; they go to the level ring alone.
    auto relevel = [this] { renderLevels(); };
    AudioMeter& meter = model_.meter();
    observations_.push_back(model_.isPaused.observe(rerender));
    observations_.push_back(model_.alert.observe(rerender));
    observations_.push_back(model_.notice.observe(rerender));
    observations_.push_back(model_.phase.observe(rerender));
    observations_.push_back(meter.levels.observe(relevel));
    observations_.push_back(meter.silentFor.observe(relevel));
    observations_.push_back(meter.isListening.observe(relevel));
    // A changed preference may change the silence limit.
    observations_.push_back(preferences_.observe(relevel));
    renderLevels();
    render();
}

void CompactRecording::setAppearance(Theme::Appearance appearance) {
    button_->setAppearance(appearance);
    badge_->setAppearance(appearance);
    progress_->setAppearance(appearance);
}

double CompactRecording::silenceLimit() const {
    // With no saved value the limit is 15 s.
    return preferences_.value("silenceSeconds") ? preferences_.doubleValue("silenceSeconds") : defaultSilenceLimit;
}

void CompactRecording::renderLevels() {
    const AudioMeter& meter = model_.meter();
    ring_->setLevels(meter.levels());
    // The ring shows silence only while the meter is listening and has been quiet at least as long
    // as the limit, e.g. 15 s by default.
    ring_->setSilent(meter.isListening() && meter.silentFor() >= silenceLimit());
}

void CompactRecording::render() {
    // Pausing dims the level ring to 35%.
    ring_->setOpacity(model_.isPaused() ? pausedLevelRingOpacity : 1);
    badge_->setVisible(model_.notice().has_value());
    // An alert raised or dismissed changes the ring's form at once.
    showMoment(frames_.frameDate());
}

void CompactRecording::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A view being shown gets the current moment at once rather than on a later throttled frame.
    showMoment(frames_.frameDate());
}

void CompactRecording::onFrame() {
    const QDateTime now = frames_.frameDate();
    // Before the first moment is shown the stored date is invalid, so the first frame always goes
    // through; after that, a frame 30 ms on is skipped and one 60 ms on is shown.
    if (shownMoment_.isValid() && shownMoment_.msecsTo(now) < toSeconds(redrawInterval) * 1000) return;
    showMoment(now);
}

void CompactRecording::showMoment(const QDateTime& now) {
    shownMoment_ = now;
    progress_->showMoment(now);
    setAccessibleName(QString("Recording, %1").arg(clock(model_.elapsed(now))));
}

}  // namespace tellhaven
