/*
 * Keeps the panel window's size, floating level, desktops and visibility in line with the phase
 * and preferences. `adopt` records the panel's frame and subscribes to its frame reports, each
 * answered later on the main executor. `keepCornerAnchored` and `followMove` then track
 * `lastFrame_`, and `adjustingFrame_` keeps the model's own frame changes from counting as the
 * user's.
 */
#include "app/AppModel.h"

#include "app/PanelWindow.h"
#include "app/RecorderClock.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <cmath>

namespace tellhaven {

namespace {

constexpr QSize fullSize{300, 320};
constexpr QSize compactSize{96, 96};
constexpr QSize compactNamingSize{280, 112};

}  // namespace

void AppModel::adopt(std::weak_ptr<PanelWindow> panel) {
    auto adopted = panel.lock();
    // A panel that is already gone, or the one already adopted, changes nothing, so observers are
    // never registered twice.
    if (!adopted || adopted == window()) return;
    window_ = std::move(panel);
    lastFrame_ = adopted->frame();
    // The panel reports from inside its own resize; the model answers once that is over.
    auto later = [this, alive = aliveToken()](void (AppModel::*handler)()) {
        // Each handler is posted to the main executor and runs only while the model's alive token
        // exists, so a report arriving after the model is destroyed does nothing.
        return [this, alive, handler] {
            s_.runtime.main().post([this, alive, handler] {
                if (alive.lock()) (this->*handler)();
            });
        };
    };
    adopted->observeFrame(later(&AppModel::keepCornerAnchored), later(&AppModel::followMove));
    applyChrome();
}

void AppModel::followMove() {
    auto w = window();
    if (w && !adjustingFrame_) lastFrame_ = w->frame();
}

// Keeps the top edge and the side edge nearer the screen's edge where they were, inside the
// screen's usable area.
void AppModel::keepCornerAnchored() {
    auto w = window();
    if (!w || adjustingFrame_) return;
    const QRect now = w->frame();
    const QRect last = lastFrame_;
    // Before any frame is known, or when only the position changed, the new frame is simply
    // recorded.
    if (last.size().isEmpty() || now.size() == last.size()) {
        lastFrame_ = now;
        return;
    }
    const QRect area = w->visibleArea().value_or(now);
    const QSize size = now.size();

    // Example: area x 0 to 1440 (centre 720), last frame x=1100 width 300, new width 96; the old
    // centre 1250 lies right, so x = 1100+300-96 = 1304 and the right edge stays at 1400.
    int x = last.center().x() > area.center().x() ? last.x() + last.width() - size.width() : last.x();
    int y = last.y();
    // When the panel is larger than the area, the second clamp of each pair wins, so the top and
    // right edges stay inside.
    x = std::max(x, area.x());
    x = std::min(x, area.x() + area.width() - size.width());
    y = std::min(y, area.y() + area.height() - size.height());
    y = std::max(y, area.y());

    const QRect anchored(QPoint(x, y), size);
    // Both frame handlers ignore reports while this flag is set, so the model's own `setFrame` is
    // not taken as a user move; `lastFrame_` takes the anchored frame directly.
    adjustingFrame_ = true;
    w->setFrame(anchored);
    adjustingFrame_ = false;
    lastFrame_ = anchored;
}

void AppModel::applyChrome() {
    auto w = window();
    if (!w) return;
    applyLayoutSize();

    // With the default "recording", the panel floats and shows on every desktop only outside idle;
    // "always" floats in every phase and "never" in none.
    const QString keepOnTop = s_.preferences.stringValue("keepOnTop").value_or("recording");
    const bool active = !phase().isIdle();
    const bool floating = keepOnTop == "always" || (keepOnTop != "never" && active);
    w->setFloating(floating);
    w->setOnAllDesktops(floating);

    updatePanelVisibility();
}

bool AppModel::useCompact() const {
    if (phase().recording()) return s_.preferences.boolValue("compactRecording");
    if (phase().naming()) return s_.preferences.boolValue("compactNaming");
    return s_.preferences.boolValue("compactStandby");
}

QSize AppModel::layoutSize() const {
    if (!useCompact()) return fullSize;
    return phase().naming() ? compactNamingSize : compactSize;
}

void AppModel::applyLayoutSize() {
    auto w = window();
    if (!w) return;
    const QSize size = layoutSize();
    if (w->frame().size() != size) w->setContentSize(size);
}

bool AppModel::panelShouldBeHidden() const {
    // The panel hides only when `hideWhenIdle` is set and nothing is under way: idle, not starting
    // and not pinned open.
    return s_.preferences.boolValue("hideWhenIdle") && phase().isIdle() && !isStarting() && !pinnedOpen_;
}

void AppModel::updatePanelVisibility() {
    auto w = window();
    if (!w) return;
    bool hidden = panelShouldBeHidden();
    if (hidden && w->isVisible())
        w->orderOut();
    else if (!hidden && !w->isVisible())
        w->orderFrontRegardless();
}

std::vector<MenuAction> AppModel::dragLayerMenu() {
    std::vector<MenuAction> entries;
    if (phase().recording()) {
        if (alert()) entries.push_back({"Keep Recording", [this] { dismissAlert(); }});
        entries.push_back({isPaused() ? "Resume Recording" : "Pause Recording", [this] { togglePause(); }});
        entries.push_back({"Stop Recording", [this] { stopRecording(); }});
    }
    entries.push_back({"Show Voice Memos", [this] { bringVoiceMemosForward(); }});
    if (phase().isIdle()) entries.push_back({"Export Selected Transcript", [this] { exportSelectedTranscript(); }});
    return entries;
}

std::optional<QString> AppModel::dragLayerToolTip() const {
    if (!phase().recording() || !s_.preferences.boolValue("compactRecording")) return std::nullopt;
    const QDateTime at = now();
    const QString time = clock(elapsed(at));
    if (!alert()) {
        if (notice()) return *notice();
        return QString(isPaused() ? "Paused at " : "Recording ") + time + ". Right-click to pause or stop.";
    }
    if (const auto* countdown = alert()->autoStop()) {
        const double left = at.msecsTo(countdown->deadline) / 1000.0;
        // Seconds left round up, and anything under one second reads 0: 2.3 s reads 3, while 0.4 s
        // or a passed deadline reads 0.
        const long long n = left < 1 ? 0 : static_cast<long long>(std::ceil(left));
        return QString("Stopping in %1 s. Click the ring to keep recording.").arg(n);
    }
    return "Still recording? " + alert()->stillRecording()->reason +
           ". Click the ring to keep recording, or the button to stop.";
}

}  // namespace tellhaven
