#pragma once

#include "runtime/Duration.h"
#include "runtime/Task.h"

#include <functional>
#include <memory>

namespace tellhaven {

// Runs `poll` at once and then `interval` after each poll ends, until the task is cancelled or
// its owner, which `alive` stands for, is gone.
Task<> pollEvery(Duration interval, std::weak_ptr<int> alive, std::function<Task<>()> poll);

}  // namespace tellhaven
