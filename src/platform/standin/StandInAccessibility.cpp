#include "platform/standin/StandInAccessibility.h"

namespace tellhaven {

StandInAccessibility::StandInAccessibility(StandInRecorder& recorder, Runtime& runtime)
    : recorder_(recorder), runtime_(runtime) {}

bool StandInAccessibility::isProcessTrusted(bool prompt) {
    const bool trusted = trusted_;
    // Only a prompt for an untrusted process counts as asking the user.
    if (prompt && !trusted) ++prompts_;
    return trusted;
}

AXElement StandInAccessibility::applicationElement(std::int64_t pid) {
    return AXElement{pid, StandInRecorder::applicationId};
}

// A time-out set on the application element serves all its elements; zero restores the default.
void StandInAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
    std::lock_guard lock(mutex_);
    if (seconds > 0)
        timeouts_[{element.pid, element.id}] = seconds;
    else
        timeouts_.erase({element.pid, element.id});
}

double StandInAccessibility::timeout(const AXElement& element) const {
    std::lock_guard lock(mutex_);
    // Example: element (42, 7) with no time-out of its own but 2 s on (42, applicationId) gets 2
    // s; with neither it gets defaultTimeout.
    for (auto key : {std::pair(element.pid, element.id), std::pair(element.pid, StandInRecorder::applicationId)}) {
        auto found = timeouts_.find(key);
        if (found != timeouts_.end()) return found->second;
    }
    return defaultTimeout;
}

bool StandInAccessibility::waitedInVain(const AXElement& element) {
    // Elements of other processes, and a recorder that answers, go straight through to the
    // recorder.
    if (element.pid != recorder_.pid() || recorder_.answers()) return false;
    // The caller spends the whole time-out on the runtime's clock before failing, as a blocked
    // query would.
    runtime_.hold(seconds(timeout(element)));
    return true;
}

AXError StandInAccessibility::copyAttributeValue(const AXElement& element, const QString& attribute, AXValue& value) {
    if (waitedInVain(element)) return AXError::cannotComplete;
    return recorder_.copyAttribute(element, attribute, value);
}

AXError StandInAccessibility::setAttributeValue(const AXElement& element, const QString& attribute,
                                                const AXValue& value) {
    if (waitedInVain(element)) return AXError::cannotComplete;
    return recorder_.setAttribute(element, attribute, value);
}

AXError StandInAccessibility::performAction(const AXElement& element, const QString& action) {
    if (waitedInVain(element)) return AXError::cannotComplete;
    return recorder_.perform(element, action);
}

}  // namespace tellhaven
