#pragma once

#include "platform/Accessibility.h"
#include "platform/standin/StandInRecorder.h"
#include "runtime/Runtime.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

namespace tellhaven {

// The accessibility service over the stand-in recorder: the only application it can read.
class StandInAccessibility final : public Accessibility {
public:
    // What an element waits for an answer when no time-out was set on it or its application.
    static constexpr double defaultTimeout = 6.0;

    StandInAccessibility(StandInRecorder& recorder, Runtime& runtime);

    void setTrusted(bool trusted) { trusted_ = trusted; }
    // How often the user was asked for permission.
    int prompts() const { return prompts_; }

    bool isProcessTrusted(bool prompt) override;
    AXElement applicationElement(std::int64_t pid) override;
    void setMessagingTimeout(const AXElement& element, double seconds) override;
    AXError copyAttributeValue(const AXElement& element, const QString& attribute, AXValue& value) override;
    AXError setAttributeValue(const AXElement& element, const QString& attribute, const AXValue& value) override;
    AXError performAction(const AXElement& element, const QString& action) override;

private:
    // A recorder that does not answer keeps the caller waiting for the element's time-out.
    bool waitedInVain(const AXElement& element);
    double timeout(const AXElement& element) const;

    StandInRecorder& recorder_;
    Runtime& runtime_;
    std::atomic<bool> trusted_{true};
    std::atomic<int> prompts_{0};
    mutable std::mutex mutex_;
    std::map<std::pair<std::int64_t, std::uint64_t>, double> timeouts_;
};

}  // namespace tellhaven
