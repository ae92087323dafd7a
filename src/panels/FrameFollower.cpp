/*
 * Ties a widget to the shared frame clock. An event filter subscribes on Show and drops the
 * subscription on Hide, and `refresh` checks visibility and `wanted` again. As the widget's child,
 * the follower is destroyed along with it.
 */
#include "panels/FrameFollower.h"

#include <QEvent>
#include <QWidget>

namespace tellhaven {

FrameFollower::FrameFollower(FrameClock& frames, QWidget& widget, std::function<void()> onFrame,
                             std::function<bool()> wanted)
    : QObject(&widget), frames_(frames), widget_(widget), onFrame_(std::move(onFrame)), wanted_(std::move(wanted)) {
    widget.installEventFilter(this);
}

void FrameFollower::refresh() { follow(widget_.isVisible()); }

void FrameFollower::follow(bool shown) {
    if (shown && (!wanted_ || wanted_())) {
        // Subscribes only once; a widget that is already following keeps its subscription.
        if (!subscription_) subscription_ = frames_.subscribe([this](const QDateTime&) { onFrame_(); });
    } else {
        subscription_.reset();
    }
}

bool FrameFollower::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        follow(true);
    else if (event->type() == QEvent::Hide)
        follow(false);
    // The widget still receives its own show and hide events.
    return false;
}

}  // namespace tellhaven
