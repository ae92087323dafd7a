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

Task<VoiceMemosAX::Result> VoiceMemosAX::rename(QString from, QString to, std::optional<QString> stamp) {
    co_return co_await runOn(p_.runtime.actor(), renameOnActor(std::move(from), std::move(to), std::move(stamp)));
}

Task<VoiceMemosAX::Result> VoiceMemosAX::renameOnActor(QString old, QString name, std::optional<QString> stamp) {
    const QString typed = typedName(name);
    if (typed.isEmpty()) co_return Result::failed(QStringLiteral("Empty name."));
    if (isGone(stamp)) co_return Result::gone();

    const auto target = co_await waitForTarget(old, stamp, Proof::titleOrStamp);
    if (!target) {
        if (isGone(stamp)) co_return Result::gone();
        const auto scan = scanAll();
        const QString shown = (scan ? titleFieldValue(*scan) : std::nullopt).value_or(QStringLiteral("nothing"));
        p_.log.write(SystemLog::Level::error,
                     QStringLiteral("rename: target not found (expected title of %1 characters, field shows %2 characters)")
                         .arg(characters(old).size())
                         .arg(characters(shown).size()));
        note(QStringLiteral("Rename: the recording wasn't selected in Voice Memos"));
        co_return Result::notFound();
    }

    const auto app = runningApp();
    if (!app) co_return Result::failed(QStringLiteral("Voice Memos isn't running."));
    const std::int64_t pid = app->pid;
    // In the background the recorder may drop the first key it gets; a leading space absorbs that.
    const auto frontmost = p_.workspace.frontmostApplication();
    bool leadingSpace = !frontmost || frontmost->pid != pid;
    QString lastShown;
    const QStringList typedCharacters = characters(typed);
    const QString withoutFirst = typed.sliced(typedCharacters.front().size());

    for (int attempt = 1; attempt <= renameAttempts; ++attempt) {
        const auto scan = scanAll();
        if (!scan || !scan->titleField)
            co_return Result::failed(QStringLiteral("Voice Memos' title field disappeared."));
        press(*scan->titleField);
        co_await sleepFor(seconds(focusPause));
        postKeystroke(pid, keyCodeA, keyFlagCommand);
        co_await sleepFor(seconds(selectPause));
        typeText(pid, leadingSpace ? QStringLiteral(" ") + typed : typed);
        co_await sleepFor(seconds(typePause));
        postKeystroke(pid, keyCodeReturn, keyFlagNone);
        co_await sleepFor(seconds(commitPause));

        const auto after = scanAll();
        if (const auto shown = after ? titleFieldValue(*after) : std::nullopt) {
            if (*shown == typed) co_return Result::ok();
            if (*shown == QStringLiteral(" ") + typed)
                leadingSpace = false;
            else if (*shown == withoutFirst)
                leadingSpace = true;
            p_.log.write(SystemLog::Level::error, QStringLiteral("rename attempt %1: typed %2 characters, field shows %3")
                                                      .arg(attempt)
                                                      .arg(typedCharacters.size())
                                                      .arg(characters(*shown).size()));
            lastShown = *shown;
        }
    }
    note(QStringLiteral("Rename: Voice Memos kept a different title after 4 attempts"));
    co_return Result::failed(QStringLiteral("Voice Memos ended up with “") + lastShown + QStringLiteral("” instead."));
}

}  // namespace tellhaven
