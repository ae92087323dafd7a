#pragma once

#include "platform/MicUsage.h"

#include <utility>

namespace tellhaven {

// Answers each question at once with `capturing`; none stands for an unanswered question.
class FakeMicUsage final : public MicUsage {
public:
    void capturingProcesses(std::function<void(std::optional<Pids>)> answer) override {
        ++questions;
        answer(capturing);
    }

    std::optional<Pids> capturing = Pids{};
    int questions = 0;
};

}  // namespace tellhaven
