#pragma once

#include <QString>

#include <functional>

namespace tellhaven {

// One entry of a context menu: its title, and what choosing it does.
struct MenuAction {
    QString title;
    std::function<void()> run;
};

}  // namespace tellhaven
