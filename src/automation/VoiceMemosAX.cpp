/*
 * Low-level accessibility helpers for the recorder: finding its process, launching it, reading
 * string, boolean and element-list attributes, listing its windows, and posting log lines to the
 * diagnostics. Each read turns an accessibility error or an unexpected value type into none, false
 * or an empty list.
 */
#include "automation/VoiceMemosAX.h"

#include "automation/Diagnostics.h"

namespace tellhaven {

// A list that holds anything but elements reads as no list at all.
std::optional<std::vector<AXElement>> VoiceMemosAX::elementList(const AXValue& value) {
    const AXList* list = value.list();
    if (!list) return std::nullopt;
    std::vector<AXElement> elements;
    elements.reserve(list->size());
    for (const AXValue& item : *list) {
        const AXElement* element = item.element();
        if (!element) return std::nullopt;
        elements.push_back(*element);
    }
    return elements;
}

VoiceMemosAX::VoiceMemosAX(Platform platform) : p_(platform) {}

std::optional<RunningApplication> VoiceMemosAX::runningApp() {
    auto apps = p_.workspace.runningApplications(bundleIdentifier);
    if (apps.empty()) return std::nullopt;
    // With several instances running, the first one reported is used.
    return apps.front();
}

Task<bool> VoiceMemosAX::launch() {
    auto url = p_.workspace.urlForApplication(bundleIdentifier);
    if (!url) co_return false;
    Workspace& workspace = p_.workspace;
    QString location = *url;
    // Built before the await: g++ 12 destroys a capturing temporary inside a co_await operand twice.
    CallbackAwaiter<bool> opened([&workspace, location](std::function<void(bool)> done) {
        // An opening error leaves the recorder as it was; nobody is told.
        workspace.openApplication(location, false, [done](std::optional<QString>) { done(true); });
    });
    // Resumes only once openApplication calls back; because its error is ignored, launch reports
    // true whenever the attempt completes.
    co_await opened;
    co_return true;
}

AXElement VoiceMemosAX::applicationElement(const RunningApplication& app) {
    AXElement element = p_.accessibility.applicationElement(app.pid);
    // The time-out is set on each application element made here, so reads through it are bounded
    // by messagingTimeout.
    p_.accessibility.setMessagingTimeout(element, messagingTimeout);
    return element;
}

std::optional<QString> VoiceMemosAX::string(const AXElement& element, const QString& attribute) {
    AXValue value;
    if (p_.accessibility.copyAttributeValue(element, attribute, value) != AXError::success) return std::nullopt;
    if (const QString* s = value.string()) return *s;
    return std::nullopt;
}

bool VoiceMemosAX::boolean(const AXElement& element, const QString& attribute) {
    AXValue value;
    if (p_.accessibility.copyAttributeValue(element, attribute, value) != AXError::success) return false;
    const double* n = value.number();
    // A number counts as true when it is non-zero; a failed read or a value that is not a number
    // is false, so failure and false look alike.
    return n && *n != 0;
}

std::vector<AXElement> VoiceMemosAX::children(const AXElement& element) {
    AXValue value;
    if (p_.accessibility.copyAttributeValue(element, "AXChildren", value) != AXError::success) return {};
    return elementList(value).value_or(std::vector<AXElement>{});
}

std::optional<std::vector<AXElement>> VoiceMemosAX::windowList() {
    auto app = runningApp();
    if (!app) return std::nullopt;
    AXValue value;
    if (p_.accessibility.copyAttributeValue(applicationElement(*app), "AXWindows", value) != AXError::success)
        return std::nullopt;
    // Unlike windows(), this keeps none apart from an empty window list, so a caller can tell
    // silence from no windows.
    return elementList(value);
}

std::vector<AXElement> VoiceMemosAX::windows() { return windowList().value_or(std::vector<AXElement>{}); }

void VoiceMemosAX::note(const QString& text) {
    Diagnostics& diagnostics = p_.diagnostics;
    // The text is captured by value because the posted call runs later on the main executor;
    // diagnostics is captured by reference, so it must outlive that call.
    p_.runtime.main().post([&diagnostics, text] { diagnostics.record(text); });
}

}  // namespace tellhaven
