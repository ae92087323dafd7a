#pragma once

#include "panels/FrameClock.h"
#include "runtime/Observed.h"

#include <QObject>

#include <functional>

class QWidget;

namespace tellhaven {

// Calls `onFrame` on every frame of the shared clock while its widget is shown, and not at all
// while it is hidden, so that hidden animations cost nothing.
class FrameFollower final : public QObject {
public:
    FrameFollower(FrameClock& frames, QWidget& widget, std::function<void()> onFrame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameClock& frames_;
    std::function<void()> onFrame_;
    Subscription subscription_;
};

}  // namespace tellhaven
