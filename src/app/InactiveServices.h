#pragma once

#include "panels/StartPromptController.h"
#include "services/CalendarWatcher.h"
#include "services/CallWatcher.h"
#include "services/MicWatcher.h"

namespace tellhaven {

// Services whose own pieces are not built yet. Each does nothing, so that the model runs without
// them; each goes when its real implementation lands.

// Sees no call.
class InactiveCallWatcher final : public CallWatcher {
public:
    void reset() override {}
    void sample() override {}
    bool sawClue() const override { return false; }
};

// Never reports a call application on the microphone.
class InactiveMicWatcher final : public MicWatcher {
public:
    void start() override {}
};

// Never reports a meeting.
class InactiveCalendarWatcher final : public CalendarWatcher {
public:
    void start() override {}
};

// Shows no offer card.
class InactiveStartPrompt final : public StartPromptController {
public:
    void show(const Prompt&, std::function<void()>, std::function<void(const QString&)>) override {}
    void hide() override {}
};

}  // namespace tellhaven
