#pragma once

#include "platform/Permissions.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tellhaven {

// Permissions a test switches at will.
class FakePermissions final : public Permissions {
public:
    PermissionStatus microphoneStatus = PermissionStatus::authorized;
    PermissionStatus microphone() override { return microphoneStatus; }

    // The user's answer to a microphone request; none keeps the question open until `answerMicrophone`.
    // An answer decides the status, as it does on the desktop.
    std::optional<bool> microphoneAnswer = true;
    int microphoneRequests = 0;
    void requestMicrophone(std::function<void(bool)> answer) override {
        ++microphoneRequests;
        openMicrophoneQuestions.push_back(std::move(answer));
        if (microphoneAnswer) answerMicrophone(*microphoneAnswer);
    }
    void answerMicrophone(bool granted) {
        microphoneStatus = granted ? PermissionStatus::authorized : PermissionStatus::denied;
        for (auto& answer : std::exchange(openMicrophoneQuestions, {})) answer(granted);
    }
    std::vector<std::function<void(bool)>> openMicrophoneQuestions;
};

}  // namespace tellhaven
