#include "panels/FrameFollower.h"

#include <QEvent>
#include <QWidget>

namespace tellhaven {

FrameFollower::FrameFollower(FrameClock& frames, QWidget& widget, std::function<void()> onFrame)
    : QObject(&widget), frames_(frames), onFrame_(std::move(onFrame)) {
    widget.installEventFilter(this);
}

bool FrameFollower::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        subscription_ = frames_.subscribe([this](const QDateTime&) { onFrame_(); });
    else if (event->type() == QEvent::Hide)
        subscription_.reset();
    return false;
}

}  // namespace tellhaven
