#pragma once

namespace tellhaven {

// The menu-bar item.
class MenuBarController {
public:
    virtual ~MenuBarController() = default;
    // Creates or removes the item as `menuBarItem` says, then refreshes it.
    virtual void apply() = 0;
    virtual void refresh() = 0;
};

}  // namespace tellhaven
