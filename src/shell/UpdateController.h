#pragma once

namespace tellhaven {

// Software updates.
class UpdateController {
public:
    virtual ~UpdateController() = default;
    // Switches automatic checks on when `updateChecks` is true; otherwise creates nothing.
    virtual void startIfEnabled() = 0;
};

}  // namespace tellhaven
