#pragma once

#include "shell/MenuBarController.h"

namespace tellhaven {

// Services whose own pieces are not built yet. Each does nothing, so that the model runs without
// them; each goes when its real implementation lands.

// Shows no menu-bar item.
class InactiveMenuBar final : public MenuBarController {
public:
    void apply() override {}
    void refresh() override {}
};

}  // namespace tellhaven
