#pragma once

#include "panels/FrameClock.h"
#include "runtime/Observed.h"

#include <QObject>

#include <functional>

class QWidget;

namespace tellhaven {

// Calls `onFrame` on every frame of the shared clock while its widget is shown (and, when given,
// `wanted` holds), and not at all otherwise, so that still or hidden views cost nothing.
class FrameFollower final : public QObject {
public:
    FrameFollower(FrameClock& frames, QWidget& widget, std::function<void()> onFrame,
                  std::function<bool()> wanted = {});

    // Looks at `wanted` again; the widget calls it when what `wanted` reads has changed.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool shown);

    FrameClock& frames_;
    QWidget& widget_;
    std::function<void()> onFrame_;
    std::function<bool()> wanted_;
    Subscription subscription_;
};

}  // namespace tellhaven
