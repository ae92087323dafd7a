#pragma once

#include "platform/linux/IcuDateTexts.h"
#include "platform/standin/StandInAccessibility.h"
#include "platform/standin/StandInKeyEvents.h"
#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWorkspace.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

// The stand-in recorder with its platform services, read and driven as the engine does.
class StandInFixture : public ::testing::Test {
public:
    VirtualScheduler scheduler;
    // A fixed locale, so that the recorder's rows read the same on every machine.
    IcuDateTexts dates{"en_US"};
    // Members are built in declaration order, so the scheduler and date texts the recorder takes
    // already exist, and the services built after it can take the recorder.
    StandInRecorder recorder{scheduler, dates, TELLHAVEN_STANDIN_BUNDLE};
    StandInAccessibility ax{recorder, scheduler};
    StandInKeyEvents keys{recorder};
    StandInWorkspace workspace{recorder};

    void launch() {
        workspace.openApplication(recorder.bundlePath(), false, {});
        // Runs every scheduled step, so the launch and window-open delays have passed by the time
        // launch() returns.
        scheduler.runUntilIdle();
    }
    AXElement app() { return ax.applicationElement(recorder.pid()); }

    // The copy's error is dropped here; callers that need it, as titleField() does, call
    // copyAttributeValue themselves.
    AXValue read(const AXElement& e, const char* attribute) {
        AXValue value;
        ax.copyAttributeValue(e, attribute, value);
        return value;
    }
    QString text(const AXElement& e, const char* attribute) {
        auto value = read(e, attribute);
        // Any value that is not a string reads as an empty QString, so a comparison against a name
        // simply fails.
        return value.string() ? *value.string() : QString();
    }
    std::vector<AXElement> elements(const AXValue& value) {
        std::vector<AXElement> result;
        // Items that are not elements are skipped, and a value that is not a list gives an empty
        // vector.
        if (value.list())
            for (const auto& item : *value.list())
                if (item.element()) result.push_back(*item.element());
        return result;
    }
    std::vector<AXElement> windows() { return elements(read(app(), "AXWindows")); }

    // Every element of every window, depth-first; the recordings list is not entered.
    std::vector<AXElement> all() {
        std::vector<AXElement> found;
        std::function<void(const AXElement&)> walk = [&](const AXElement& e) {
            found.push_back(e);
            // The list itself is kept but its rows are not, so row elements only come from rows(),
            // which reads the list's children directly.
            if (text(e, "AXIdentifier") == "RecordingsList") return;
            for (const auto& child : elements(read(e, "AXChildren"))) walk(child);
        };
        for (const auto& w : windows()) walk(w);
        return found;
    }
    std::optional<AXElement> find(const std::function<bool(const AXElement&)>& accepts) {
        for (const auto& e : all())
            if (accepts(e)) return e;
        return std::nullopt;
    }
    // A button by its identifier or description.
    std::optional<AXElement> button(const QString& name) {
        return find([&](const AXElement& e) {
            return text(e, "AXRole") == "AXButton" &&
                   (text(e, "AXIdentifier") == name || text(e, "AXDescription") == name);
        });
    }
    std::optional<AXElement> titleField() {
        return find([&](const AXElement& e) {
            AXValue ignored;
            // Tells the title field apart from other text fields by what it lacks: no identifier
            // and no subrole can be copied, and its description reads empty.
            return text(e, "AXRole") == "AXTextField" &&
                   ax.copyAttributeValue(e, "AXIdentifier", ignored) != AXError::success &&
                   ax.copyAttributeValue(e, "AXSubrole", ignored) != AXError::success &&
                   text(e, "AXDescription").isEmpty();
        });
    }
    std::optional<AXElement> list() {
        return find([&](const AXElement& e) { return text(e, "AXIdentifier") == "RecordingsList"; });
    }
    // Dereferences list() unchecked, so the recordings list must be present.
    std::vector<AXElement> rows() { return elements(read(*list(), "AXChildren")); }
    AXError press(const std::optional<AXElement>& e) {
        // An absent element gives invalidElement instead of a press, so a missing control shows up
        // as a failed press.
        return e ? ax.performAction(*e, "AXPress") : AXError::invalidElement;
    }

    void key(std::uint16_t code, std::uint64_t flags = keyFlagNone, const QString& typed = {}) {
        // Each key is the same event sent twice, with true and then false as its second field, as
        // a key goes down and up, both to the recorder's own process id.
        keys.postToPid(recorder.pid(), KeyEvent{code, true, flags, typed});
        keys.postToPid(recorder.pid(), KeyEvent{code, false, flags, typed});
    }
    void selectAll() { key(keyCodeA, keyFlagCommand); }
    void type(const QString& typed) {
        // Every character goes out under keyCodeA; what lands in the field comes from the typed
        // text, so one key code serves for all characters.
        for (QChar c : typed) key(keyCodeA, keyFlagNone, QString(c));
    }
    void enter() { key(keyCodeReturn); }
    // Focuses the title field and types `title` over its text, then commits it.
    void retitle(const QString& title) {
        // Without this press the field is not focused and the keys that follow change nothing, as
        // the unfocused case in the rename tests shows.
        press(titleField());
        selectAll();
        type(title);
        enter();
    }
};

}  // namespace tellhaven
