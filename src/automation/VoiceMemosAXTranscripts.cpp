#include "automation/VoiceMemosAX.h"

namespace tellhaven {

namespace {

// A launched recorder gets this long to show its window before the list is looked for.
constexpr double launchPause = 2;
constexpr int openChecks = 12;
constexpr int textPolls = 16;
constexpr double checkPause = 0.25;

}  // namespace

Task<std::vector<VoiceMemosAX::TranscriptResult>> VoiceMemosAX::exportTranscripts(std::vector<RowKey> keys) {
    co_return co_await runOn(p_.runtime.actor(), exportOnActor(std::move(keys)));
}

// Every pause frees the actor, so the recorder may change between two checks: each check reads
// the tree afresh, and rows are found again by their keys.
Task<std::vector<VoiceMemosAX::TranscriptResult>> VoiceMemosAX::exportOnActor(std::vector<RowKey> keys) {
    if (!runningApp()) {
        // Whether the opening worked or not, the list wait decides.
        const bool installed = co_await launch();
        if (installed) co_await sleepFor(seconds(launchPause));
    }

    std::vector<TranscriptResult> results;
    const auto list = co_await waitForList();
    if (!list) {
        for (RowKey& key : keys)
            results.push_back(TranscriptResult::failed(std::move(key), QStringLiteral("Voice Memos has no recordings list on screen")));
        co_return results;
    }

    std::vector<AXElement> selectionBefore;
    for (const AXElement& row : children(*list))
        if (boolean(row, QStringLiteral("AXSelected"))) selectionBefore.push_back(row);
    const bool paneWasOpen = transcriptElement().has_value();

    for (const RowKey& key : keys) {
        Task<TranscriptResult> one = exportOne(*list, key);  // apart from the await, for g++ 12
        results.push_back(co_await std::move(one));
    }

    restore(*list, selectionBefore, paneWasOpen, keys);
    co_return results;
}

Task<VoiceMemosAX::TranscriptResult> VoiceMemosAX::exportOne(AXElement list, RowKey key) {
    std::optional<AXElement> row;
    for (const AXElement& child : children(list)) {
        const auto parsed = info(child);
        if (parsed && parsed->key == key) {
            row = child;
            break;
        }
    }
    const auto parsed = row ? info(*row) : std::nullopt;
    if (!parsed) co_return TranscriptResult::missing(key);
    if (!parsed->ready) co_return TranscriptResult::notReady(key);

    press(*row);
    // A longer title in the field is this recording's only while its row is the selected one.
    bool opened = false;
    for (int check = 1; check <= openChecks && !opened; ++check) {
        co_await sleepFor(seconds(checkPause));
        const auto shown = titleFieldValue();
        opened = shown && (*shown == key.title ||
                           (shown->startsWith(key.title) && boolean(*row, QStringLiteral("AXSelected"))));
    }
    if (!opened) co_return TranscriptResult::failed(key, QStringLiteral("Voice Memos didn't open the recording"));

    if (!transcriptElement())
        if (const auto button = transcriptionButton()) press(*button);

    // The text is taken once two polls in a row read the same: the recorder fills it in gradually.
    QString last;
    for (int poll = 1; poll <= textPolls; ++poll) {
        co_await sleepFor(seconds(checkPause));
        const auto element = transcriptElement();
        const auto text = element ? string(*element, QStringLiteral("AXValue")) : std::nullopt;
        if (!text) continue;
        if (!text->isEmpty() && *text == last) co_return TranscriptResult::saved(key, *text);
        last = *text;
    }
    co_return TranscriptResult::failed(key, QStringLiteral("No transcript text was shown"));
}

// A single remembered row is pressed again rather than set, as a press is how a user selects it;
// it is left alone when the one export was its own.
void VoiceMemosAX::restore(const AXElement& list, const std::vector<AXElement>& selectionBefore, bool paneWasOpen,
                           const std::vector<RowKey>& keys) {
    if (!paneWasOpen && transcriptElement())
        if (const auto button = transcriptionButton()) press(*button);

    const std::size_t n = selectionBefore.size();
    if (n >= 2 || (n == 1 && keys.size() >= 2)) {
        AXList rows(selectionBefore.begin(), selectionBefore.end());
        p_.accessibility.setAttributeValue(list, QStringLiteral("AXSelectedChildren"), AXValue(std::move(rows)));
    } else if (n == 1 && keys.size() == 1) {
        const auto remembered = info(selectionBefore.front());
        if (!remembered || !(remembered->key == keys.front())) press(selectionBefore.front());
    }
}

}  // namespace tellhaven
