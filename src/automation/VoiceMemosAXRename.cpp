#include "automation/VoiceMemosAX.h"

namespace tellhaven {

namespace {

constexpr int renameAttempts = 4;
// Suspending pauses that let the recorder follow: after focusing the field, after select-all,
// after typing and after Return.
constexpr double focusPause = 0.4;
constexpr double selectPause = 0.3;
constexpr double typePause = 0.3;
constexpr double commitPause = 0.9;

}  // namespace

Task<VoiceMemosAX::Result> VoiceMemosAX::rename(QString from, QString to, std::optional<Stamp> stamp) {
    co_return co_await runOn(p_.runtime.actor(), renameOnActor(std::move(from), std::move(to), std::move(stamp)));
}

// Every key goes to a recording that a scan made right before it proved to be the target; when the
// proof fails the search goes on, and the keys wait for it.
Task<VoiceMemosAX::Result> VoiceMemosAX::renameOnActor(QString old, QString name, std::optional<Stamp> stamp) {
    const QString typed = typedName(name);
    if (typed.isEmpty()) co_return Result::failed(QStringLiteral("Empty name."));
    Target target{old, stamp};
    if (isGone(target)) co_return Result::gone();

    Search search = newSearch();
    auto notShownForRename = [&]() -> Result {
        const Result result = notShown(target, search);
        if (result.kind != Result::Kind::notFound) return result;
        const auto scan = scanAll();
        const QString shown = (scan ? scan->titleFieldValue : std::nullopt).value_or(QStringLiteral("nothing"));
        p_.log.write(SystemLog::Level::error,
                     QStringLiteral("rename: target not found (expected title of %1 characters, field shows %2 characters)")
                         .arg(characters(target.title).size())
                         .arg(characters(shown).size()));
        note(QStringLiteral("Rename: the recording wasn't selected in Voice Memos"));
        return result;
    };
    if (!co_await waitForTarget(target, search)) {
        if (co_await currentTaskCancelled()) co_return withdrawn();
        co_return notShownForRename();
    }

    const auto app = runningApp();
    if (!app) co_return Result::failed(QStringLiteral("Voice Memos isn't running."));
    // In the background the recorder may drop the first key it gets; a leading space absorbs that.
    const auto frontmost = p_.workspace.frontmostApplication();
    bool leadingSpace = !frontmost || frontmost->pid != app->pid;
    QString lastShown;
    const QStringList typedCharacters = characters(typed);
    const QString withoutFirst = typed.sliced(typedCharacters.front().size());

    // What an attempt left in the field without committing it; the field still belongs to the target.
    std::optional<QString> leftInField;
    auto proves = [&](const Scan& scan) {
        return showsTarget(scan, target) ||
               (leftInField && selectsTarget(scan, target) && scan.titleFieldValue == leftInField);
    };
    int attempt = 1;
    auto readBack = [&](const QString& shown) {
        if (shown == QStringLiteral(" ") + typed)
            leadingSpace = false;
        else if (shown == withoutFirst)
            leadingSpace = true;
        p_.log.write(SystemLog::Level::error, QStringLiteral("rename attempt %1: typed %2 characters, field shows %3")
                                                  .arg(attempt)
                                                  .arg(typedCharacters.size())
                                                  .arg(characters(shown).size()));
        lastShown = shown;
    };

    bool interrupted = false;
    while (true) {
        if (interrupted) {
            interrupted = false;
            leftInField.reset();
            if (!co_await waitForTarget(target, search)) {
                if (co_await currentTaskCancelled()) co_return withdrawn();
                co_return notShownForRename();
            }
        }
        // A search may have relaunched the recorder as a new process.
        const auto running = runningApp();
        if (!running) co_return Result::failed(QStringLiteral("Voice Memos isn't running."));
        const std::int64_t pid = running->pid;
        const auto scan = scanAll();
        if (!scan || !scan->titleField)
            co_return Result::failed(QStringLiteral("Voice Memos' title field disappeared."));
        if (!proves(*scan)) {
            interrupted = true;
            continue;
        }
        if (co_await currentTaskCancelled()) co_return withdrawn();
        press(*scan->titleField);
        co_await sleepFor(seconds(focusPause));

        if (co_await currentTaskCancelled()) co_return withdrawn();
        if (const auto focused = scanAll(); !focused || !proves(*focused)) {
            interrupted = true;
            continue;
        }
        postKeystroke(pid, keyCodeA, keyFlagCommand);
        co_await sleepFor(seconds(selectPause));
        // The space goes alone, so that a name beginning with a combining mark does not join it.
        if (leadingSpace) typeCharacter(pid, QStringLiteral(" "));
        for (const QString& character : typedCharacters) {
            if (co_await currentTaskCancelled()) co_return withdrawn();
            typeCharacter(pid, character);
        }
        co_await sleepFor(seconds(typePause));

        // The field now holds what was typed; the list still says whose field it is. A field that
        // missed keys holds part of the name, which is never committed: it is typed again.
        if (co_await currentTaskCancelled()) co_return withdrawn();
        const auto before = scanAll();
        if (!before || !selectsTarget(*before, target)) {
            interrupted = true;
            continue;
        }
        if (before->titleFieldValue != typed) {
            readBack(before->titleFieldValue.value_or(QString()));
            leftInField = before->titleFieldValue;
            // The field keeps the keyboard, so the next attempt loses no first key.
            leadingSpace = false;
            if (attempt == renameAttempts) break;
            ++attempt;
            continue;
        }
        leftInField.reset();
        const std::size_t row = *rowOf(*before, target);
        postKeystroke(pid, keyCodeReturn, keyFlagNone);
        co_await sleepFor(seconds(commitPause));

        const auto after = scanAll();
        if (after && after->titleFieldValue) {
            const QString shown = *after->titleFieldValue;
            // A recording that arrived meanwhile is no change to the others.
            const auto renamedAt = rowAfterRename(*before, row, *after);
            if (!renamedAt) {
                note(QStringLiteral("Rename: another recording changed in Voice Memos meanwhile"));
                co_return Result::failed(QStringLiteral("Another recording changed in Voice Memos during the rename."));
            }
            const Row& renamed = after->listRows[*renamedAt];
            if (shown == typed && isTitled(renamed, typed) && renamed.selected) co_return Result::ok();
            readBack(shown);
            // What this attempt left in the row is the title the next one must find.
            target.title = isTitled(renamed, shown) ? shown : titleOf(renamed);
        }
        if (attempt == renameAttempts) break;
        ++attempt;
    }
    note(QStringLiteral("Rename: Voice Memos kept a different title after 4 attempts"));
    // The explanation reaches the diagnostics report, which holds no recording's title: its length tells enough.
    co_return Result::failed(QStringLiteral("Voice Memos ended up with a title of %1 characters instead.")
                                 .arg(characters(lastShown).size()));
}

}  // namespace tellhaven
