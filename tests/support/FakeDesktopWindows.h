#pragma once

#include "platform/DesktopWindows.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace tellhaven {

// Remembers which windows were put on every desktop.
class FakeDesktopWindows final : public DesktopWindows {
public:
    void showOnAllDesktops(QWidget& window) override { onAllDesktops.emplace_back(&window); }
    std::vector<QPointer<QWidget>> onAllDesktops;
};

}  // namespace tellhaven
