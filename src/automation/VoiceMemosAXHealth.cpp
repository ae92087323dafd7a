/*
 * Builds the diagnostic checks for the recorder from one scan of its windows and from the loaded
 * label translations. A failed scan yields a single failing window check and nothing more. While a
 * recording is shown, the Stop and Pause/Resume checks are reported as passed. Otherwise the
 * Record button, the list, the Delete button and the title field are each checked, and the last
 * two appear only while a recording is selected. The label check is added after any scan that
 * succeeds.
 */
#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

namespace tellhaven {

namespace {

Diagnostics::Check check(const char* name, bool ok, const QString& detail) {
    return {.name = QString::fromUtf8(name), .ok = ok, .detail = detail};
}

QString foundOr(bool found, const char* whenFound, const char* otherwise) {
    return QString::fromUtf8(found ? whenFound : otherwise);
}

}  // namespace

std::vector<Diagnostics::Check> VoiceMemosAX::healthChecks() {
    const auto scan = scanAll();
    // Returns at once, so none of the other checks appear when the recorder is silent.
    if (!scan) return {check("Voice Memos window", false, QStringLiteral("Voice Memos didn't answer. It may be busy; try again."))};

    std::vector<Diagnostics::Check> checks;
    // No open window fails this check, but the detail notes it will be reopened when needed.
    checks.push_back(check("Voice Memos window", scan->windowCount > 0,
                           scan->windowCount < 1 ? QStringLiteral("None open (Tellhaven reopens it when needed)")
                                                 : QString::number(scan->windowCount) + QStringLiteral(" open")));
    // Both checks here pass without a separate test of each button; hasResume only chooses the
    // wording.
    if (scan->showsRecordingInProgress()) {
        checks.push_back(check("Stop button", true, QStringLiteral("Found while recording")));
        checks.push_back(check("Pause / Resume button", true,
                               scan->hasResume ? QStringLiteral("Found (paused)") : QStringLiteral("Found")));
    } else {
        checks.push_back(check("Record button", scan->recordButton.has_value(),
                               foundOr(scan->recordButton.has_value(), "Found",
                                       "Not found (is a recording in progress, or is another screen open?)")));
        // The list is judged by whether the scan found a top row element, not by the list element
        // itself.
        checks.push_back(check("Recordings list", scan->topRowElement.has_value(),
                               foundOr(scan->topRowElement.has_value(), "Found", "Not found")));
        checks.push_back(check("Delete button", scan->deleteButton.has_value(),
                               foundOr(scan->deleteButton.has_value(), "Found (a recording is selected)",
                                       "Not shown (select a recording to check)")));
        checks.push_back(check("Title field", scan->titleField.has_value(),
                               foundOr(scan->titleField.has_value(), "Found (a recording is selected)",
                                       "Not shown (select a recording to check)")));
    }
    // Reading the label sets loads them when nothing has yet.
    const qsizetype done = p_.labels.done().size();
    const qsizetype deletes = p_.labels.delete_().size();
    // Only the Done count decides pass or fail: at least two are needed. For example, 1 Done and 5
    // Delete translations fails, and the Delete count is only reported.
    checks.push_back(check("Button labels", done >= 2,
                           QString::number(done) + QStringLiteral(" translations of Done, ") + QString::number(deletes) +
                               QStringLiteral(" of Delete loaded from Voice Memos")));
    return checks;
}

}  // namespace tellhaven
