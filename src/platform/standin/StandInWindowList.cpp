#include "platform/standin/StandInWindowList.h"

#include "platform/standin/StandInWorkspace.h"

namespace tellhaven {

StandInWindowList::StandInWindowList(WindowList& desktop, const StandInWorkspace& workspace)
    : desktop_(desktop), workspace_(workspace) {}

QStringList StandInWindowList::onScreenOwners() { return desktop_.onScreenOwners() + workspace_.windowOwners(); }

}  // namespace tellhaven
