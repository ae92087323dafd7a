#pragma once

#include "platform/WindowList.h"

namespace tellhaven {

class StandInWorkspace;

// The desktop's windows together with those of the applications the stand-in plays.
class StandInWindowList final : public WindowList {
public:
    StandInWindowList(WindowList& desktop, const StandInWorkspace& workspace);

    QStringList onScreenOwners() override;

private:
    WindowList& desktop_;
    const StandInWorkspace& workspace_;
};

}  // namespace tellhaven
