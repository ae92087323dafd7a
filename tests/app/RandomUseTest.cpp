#include "ModelFixture.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace tellhaven;

// Random use of Tellhaven and the recorder at once, on virtual time. After every step the
// recorder's list is compared with the one before it: whatever the user did not do there,
// Tellhaven did, and it may only have renamed or deleted the recording it was naming.

namespace {

using NamingStatus = AppModel::NamingStatus;
using Faults = StandInRecorder::Faults;
using State = StandInRecorder::State;
// The recorder's list: serial -> title.
using Titles = std::map<std::uint64_t, QString>;

constexpr int steps = 60;
// Virtual seconds the model may stay saving or deleting, or starting a recording, before it counts as stuck.
constexpr double longestBusy = 60;
constexpr double longestStart = 20;
// Virtual seconds the model has to come to rest once the recorder behaves.
constexpr double settleLimit = 90;

// 1..100, as many as run in a few seconds, or TELLHAVEN_SEEDS="first..last" (or one seed) to replay or explore others by hand.
std::vector<std::uint32_t> seeds() {
    std::uint32_t first = 1, last = 100;
    if (const char* chosen = std::getenv("TELLHAVEN_SEEDS")) {
        const QStringList bounds = QString(chosen).split("..");
        first = bounds.front().toUInt();
        last = bounds.size() > 1 ? bounds.back().toUInt() : first;
    }
    std::vector<std::uint32_t> all;
    for (std::uint32_t seed = first; seed <= last; ++seed) all.push_back(seed);
    return all;
}

// What the engine types and must read back: each control character or line break a space, trimmed.
QString typedName(const QString& name) {
    QString typed;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary()) {
        const QChar::Category category = name.at(start).category();
        const bool breaks = category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        typed += breaks ? QStringLiteral(" ") : name.sliced(start, end - start);
    }
    return typed.trimmed();
}

// A text as the script shows it: quoted, with its invisible characters spelled out.
QString quoted(const QString& text) {
    QString shown;
    for (QChar c : text) {
        if (c == u'\n')
            shown += "\\n";
        else if (c == u'\t')
            shown += "\\t";
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
                 c.category() == QChar::Separator_Paragraph)
            shown += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
            shown += c;
    }
    return "“" + shown + "”";
}

// Names are made of these: accents precomposed and combining, emoji, right-to-left text, commas,
// and titles the recorder gives its own recordings.
const QStringList namePieces = {"Café",  "Cafe\u0301", "Ωmega",     "🎙️",       "👩‍👩‍👧", "שלום",          "مرحبا",
                                "日本語", "Weekly sync", "Memo",      "2",        ", ",  " - ",           "New Recording"};

class RandomUseTest : public ModelFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    // One naming as the model showed it, and the recording it is about.
    struct Naming {
        std::optional<std::uint64_t> target;
        bool renameAsked = false;
        bool deleteAsked = false;
        QString expected;  // the typed form of the name last submitted
    };
    // A naming that closed while a rename or delete ran; judged once it is known whether the model
    // closed it as deleted in the recorder, which it says right after.
    struct Ending {
        bool rename = false;
        bool gone = false;
        std::optional<QString> problem;
        Instant at{0};
    };

    RandomUseTest() : random(GetParam()) {
        launchRecorder();
        // Older recordings: one like those the recorder names, two stamped in the minute the test begins.
        const QString thisMinute = QLocale::c().toString(scheduler.wallNow(), "d MMM yyyy 'at' HH:mm");
        recorder.addRecording("Lecture", "2 Jan 2025 at 08:00", "41:07");
        recorder.addRecording("New Recording 2", "2 Jan 2025 at 08:05", "0:12");
        recorder.addRecording("Memo, draft", thisMinute, "0:30");
        recorder.addRecording("Memo", thisMinute, "0:05");
        startedAt = scheduler.now();

        observations.push_back(model.phase.observe([this] { phaseChanged(); }));
        observations.push_back(model.namingStatus.observe([this] { statusChanged(); }));
        observations.push_back(model.isStarting.observe([this] {
            if (model.isStarting())
                startingSince = scheduler.now();
            else
                startingSince.reset();
        }));
        observations.push_back(model.notice.observe([this] {
            if (!model.notice()) return;
            say("  model: notice " + quoted(*model.notice()));
            // Said only of a recording the list no longer holds.
            if (*model.notice() == "Deleted in Voice Memos" && !namings.empty() && namings.back().target &&
                list().count(*namings.back().target))
                fail(QString("\"Deleted in Voice Memos\", but the recording #%1 is still there").arg(*namings.back().target));
        }));
        observations.push_back(diagnostics.events.observe([this] {
            if (ending && !diagnostics.events().isEmpty() &&
                diagnostics.events().last().endsWith("Naming closed: the recording is no longer in Voice Memos' list"))
                ending->gone = true;
        }));
        recorderObservation = recorder.onChange([this] { noteOngoing(); });

        model.start();
        scheduler.runUntilIdle();
        say("seed " + QString::number(GetParam()) + ", recordings " + listed(list()));
    }

    // One step: something Tellhaven, the user or the recorder does, then a wait.
    void step() {
        touched.clear();
        activeNamings.clear();
        if (model.phase().naming()) activeNamings.insert(namings.size() - 1);
        const std::uint32_t roll = below(100);
        if (roll < 45)
            tellhavenCommand();
        else if (roll < 85)
            userAction();
        else
            faultChange();
        afterUser = list();
        advance(between(0.05, 5));
        judgeEnding();
        checkChanges(afterUser, list());
        checkNotStuck();
    }

    // Faults off, the recorder open and any recording finished: the model must come to rest, and
    // a skip then ends any naming.
    void settle() {
        say("user: faults off, Voice Memos open, recording done");
        faults = {};
        recorder.setFaults(faults);
        if (!recorder.isRunning()) recorder.open(false);
        if (recorder.state() != State::idle) recorder.done();
        scheduler.runUntilIdle();
        touched.clear();
        afterUser = list();
        const Instant deadline = scheduler.now() + seconds(settleLimit);
        auto atRest = [&] {
            return (model.phase().isIdle() || model.phase().naming()) && !model.namingStatus().isBusy() &&
                   !model.isStarting() && recorder.state() == State::idle;
        };
        while (!problem && !atRest() && scheduler.now() < deadline) {
            // A start of ours may still press Record.
            if (recorder.state() != State::idle) {
                say("user: done");
                recorder.done();
            }
            advance(0.5);
            checkNotStuck();
        }
        if (problem) return;
        if (!atRest()) return fail("the model did not come to rest within " + QString::number(settleLimit) + " s");
        if (model.phase().naming()) {
            say("tellhaven: skip");
            model.skipNaming();
            scheduler.runUntilIdle();
        }
        if (!model.phase().isIdle()) return fail("a final skip did not end the naming");
        judgeEnding();
        checkChanges(afterUser, list());
    }

    std::mt19937 random;
    std::optional<QString> problem;
    QStringList script;

private:
    // Randomness, portable: the generator's output is fixed by the standard, a distribution's is not.
    std::uint32_t below(std::uint32_t n) { return random() % n; }
    bool chance(double p) { return random() < p * double(std::mt19937::max()); }
    double between(double low, double high) { return low + (high - low) * (random() / double(std::mt19937::max())); }
    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[below(static_cast<std::uint32_t>(from.size()))];
    }

    // Picks one of the choices by weight and runs it; a weight of 0 leaves a choice out.
    void choose(std::vector<std::pair<int, std::function<void()>>> choices) {
        int total = 0;
        for (const auto& [weight, act] : choices) total += weight;
        int roll = static_cast<int>(below(static_cast<std::uint32_t>(total)));
        for (const auto& [weight, act] : choices) {
            if (roll < weight) return act();
            roll -= weight;
        }
    }

    void tellhavenCommand() {
        const bool naming = model.phase().naming();
        const bool recording = model.phase().recording();
        choose({
            {naming ? 35 : 4, [this] { submit(); }},
            {naming ? 20 : 3, [this] { remove(); }},
            {naming ? 12 : 3, [this] {
                 say("tellhaven: skip");
                 model.skipNaming();
             }},
            {recording ? 8 : 25, [this] {
                 say("tellhaven: start");
                 model.startRecording();
             }},
            {recording ? 25 : 4, [this] {
                 say("tellhaven: stop");
                 model.stopRecording();
             }},
            {recording ? 12 : 2, [this] {
                 say("tellhaven: pause or resume");
                 model.togglePause();
             }},
        });
    }

    void submit() {
        const QString name = randomName(true);
        say("tellhaven: submit " + quoted(name));
        const bool busy = model.namingStatus().isBusy();
        model.nameText.set(name);
        model.submitName();
        if (!busy && model.phase().naming() && model.namingStatus().kind == NamingStatus::Kind::saving) {
            namings.back().renameAsked = true;
            namings.back().expected = typedName(name.trimmed());
        }
    }

    void remove() {
        say("tellhaven: delete, two clicks");
        const bool busy = model.namingStatus().isBusy();
        model.deleteRecording();
        model.deleteRecording();
        if (!busy && model.phase().naming() && model.namingStatus().kind == NamingStatus::Kind::deleting)
            namings.back().deleteAsked = true;
    }

    void userAction() {
        const bool running = recorder.isRunning();
        const State state = recorder.state();
        const std::vector<StandInRecorder::Recording> recordings = recorder.recordings();
        const bool idle = running && state == State::idle;
        const bool ongoing = running && state != State::idle;
        const bool any = running && !recordings.empty();
        choose({
            {idle ? 15 : 0, [this] {
                 say("user: record");
                 recorder.record();
             }},
            {idle ? 8 : 0, [this] { shortRecordings(1 + below(3)); }},
            {ongoing ? 15 : 0, [this] {
                 say("user: done");
                 recorder.done();
             }},
            {ongoing ? 8 : 0, [this] {
                 const bool paused = recorder.state() == State::paused;
                 say(paused ? "user: resume" : "user: pause");
                 paused ? recorder.resume() : recorder.pause();
             }},
            {ongoing ? 5 : 0, [this] {
                 const QString title = randomName(false);
                 say("user: retitles the recording now to " + quoted(title));
                 const std::uint64_t serial = *recorder.shownSerial();
                 touched.insert(serial);
                 recorder.retitle(serial, title);
             }},
            {any ? 12 : 0, [&] {
                 const auto& recording = pick(recordings);
                 say("user: select " + quoted(recording.title));
                 recorder.select(recording.serial);
             }},
            {idle && recorder.shownSerial() ? 6 : 0, [&] {
                 const std::uint64_t shown = *recorder.shownSerial();
                 say("user: delete the shown " + quoted(list()[shown]));
                 touched.insert(shown);
                 recorder.deleteShown();
             }},
            // Most often the one that has just stopped.
            {idle && any ? 6 : 0, [&] {
                 const auto& recording = recordings.front();
                 const QString title = randomName(false);
                 say("user: retitle the newest " + quoted(recording.title) + " to " + quoted(title));
                 touched.insert(recording.serial);
                 recorder.retitle(recording.serial, title);
             }},
            {any ? 10 : 0, [&] {
                 const auto& recording = pick(recordings);
                 const QString title = randomName(false);
                 say("user: retitle " + quoted(recording.title) + " to " + quoted(title));
                 touched.insert(recording.serial);
                 recorder.retitle(recording.serial, title);
             }},
            {running ? 6 : 0, [this] { arrival(); }},
            {running && recorder.windowCount() > 0 ? 2 : 0, [this] {
                 say("user: closes Voice Memos' window");
                 recorder.closeWindow();
             }},
            {running && recorder.windowCount() == 0 ? 10 : 0, [this] {
                 say("user: open Voice Memos");
                 recorder.open(false);
             }},
            {running ? 4 : 0, [this] {
                 const bool forward = !recorder.isFrontmost();
                 say(forward ? "user: brings Voice Memos forward" : "user: sends Voice Memos back");
                 recorder.setFrontmost(forward);
             }},
            {running ? 0 : 20, [this] {
                 say("user: open Voice Memos");
                 recorder.open(false);
             }},
        });
    }

    // A recording from another device shows up on top of the list, often under the title of the
    // recording being named, and sometimes as long as it.
    void arrival() {
        const QString title = model.phase().naming() && chance(0.5) ? model.phase().naming()->oldTitle : randomName(false);
        const int length = static_cast<int>(chance(0.3) ? below(4) : below(300));
        const QString duration = QString("%1:%2").arg(length / 60).arg(length % 60, 2, 10, QChar('0'));
        say("user: a recording " + quoted(title) + " of " + duration + " arrives from another device");
        recorder.arrive(title, duration);
    }

    // Recordings of a fraction of a second, one after the other: the monitor may see none of them.
    void shortRecordings(std::uint32_t n) {
        say("user: records for a moment");
        recorder.record();
        after(between(0.2, 0.6), [this, n] {
            say("user: done");
            recorder.done();
            if (n > 1) after(between(0.1, 0.4), [this, n] { shortRecordings(n - 1); });
        });
    }

    // A fault on for a while; the weight leaves out one already on.
    void faultChange() {
        auto forAWhile = [this](const QString& name, double low, double high, const std::function<void(bool)>& set) {
            const double lasting = between(low, high);
            say(QString("recorder: %1 for %2 s").arg(name).arg(lasting, 0, 'f', 2));
            set(true);
            recorder.setFaults(faults);
            after(lasting, [this, name, set] {
                say(QString("recorder: %1 over").arg(name));
                set(false);
                recorder.setFaults(faults);
            });
        };
        auto flag = [&](const char* name, bool Faults::*fault, double low, double high) {
            return std::pair<int, std::function<void()>>{faults.*fault ? 0 : 2, [=, this] {
                forAWhile(name, low, high, [this, fault](bool on) { faults.*fault = on; });
            }};
        };
        choose({
            flag("no answer", &Faults::noAnswer, 0.5, 8),
            flag("returnKeepsTitle", &Faults::returnKeepsTitle, 1, 20),
            flag("deleteKeepsRecording", &Faults::deleteKeepsRecording, 1, 20),
            flag("freshRowsEachRead", &Faults::freshRowsEachRead, 1, 20),
            flag("hideDeleteButton", &Faults::hideDeleteButton, 1, 20),
            flag("noList", &Faults::noList, 0.5, 10),
            {faults.keyLapse ? 0 : 2, [&] {
                 const Faults::KeyLapse lapse{static_cast<int>(below(8)), seconds(between(0.05, 0.6))};
                 forAWhile(QString("the field ignores keys for %1 s after %2 characters")
                               .arg(toSeconds(lapse.lasting), 0, 'f', 2)
                               .arg(lapse.afterCharacters),
                           1, 20, [this, lapse](bool on) { faults.keyLapse = on ? std::optional(lapse) : std::nullopt; });
             }},
            {faults.refusedPresses.isEmpty() ? 2 : 0, [&] {
                 static const std::vector<QStringList> refusals = {
                     {"RecordButton"}, {"Done"}, {"Delete"}, {"PauseButton", "ResumeButton"}};
                 const QStringList refused = pick(refusals);
                 forAWhile("refusing " + refused.join(" and "), 1, 20,
                           [this, refused](bool on) { faults.refusedPresses = on ? refused : QStringList(); });
             }},
            {recorder.isRunning() ? 3 : 0, [this] {
                 const double away = between(0.5, 6);
                 say(QString("user: quit Voice Memos, open it again after %1 s").arg(away, 0, 'f', 2));
                 recorder.quit();
                 after(away, [this] {
                     say("user: open Voice Memos");
                     recorder.open(false);
                 });
             }},
        });
    }

    // For Tellhaven, names with line breaks and blank ones too; a user typing in the recorder
    // makes neither.
    QString randomName(bool typedInTellhaven) {
        const Titles titles = list();
        if (chance(0.12) && !titles.empty()) {
            auto it = titles.begin();
            std::advance(it, below(static_cast<std::uint32_t>(titles.size())));
            return it->second;
        }
        if (chance(0.08) && !namings.empty() && !namings.back().expected.isEmpty()) return namings.back().expected;
        if (typedInTellhaven && chance(0.04)) return " \n\t";
        QString name;
        const std::uint32_t pieces = 1 + below(3);
        for (std::uint32_t i = 0; i < pieces; ++i) {
            if (i > 0 && chance(0.5)) name += ' ';
            if (typedInTellhaven && i > 0 && chance(0.1)) name += pick(std::vector<QString>{"\n", "\t", "\u2028"});
            name += namePieces[below(static_cast<std::uint32_t>(namePieces.size()))];
        }
        if (chance(0.2)) name.prepend(' ');
        if (chance(0.2)) name.append(' ');
        if (typedInTellhaven && chance(0.05)) name.append('\n');
        if (name.trimmed().isEmpty()) name = "Memo";
        return name;
    }

    // The recording that ended into a naming: of those the recorder made while the model
    // followed one recording, the last with the naming's title, else the last of all.
    std::optional<std::uint64_t> targetFor(const QString& title) const {
        const Titles titles = list();
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            if (titles.count(*it) && titles.at(*it) == title) return *it;
        if (recent.empty()) return std::nullopt;
        return recent.back();
    }

    void noteOngoing() {
        if (recorder.state() == State::idle) return;
        const auto serial = recorder.shownSerial();
        if (serial && (recent.empty() || recent.back() != *serial)) recent.push_back(*serial);
    }

    void phaseChanged() {
        const AppModel::Phase& now = model.phase();
        if (lastPhase.naming() && !now.naming()) namingEnded(model.namingStatus());
        if (now.recording() && !lastPhase.recording()) {
            recent.clear();
            noteOngoing();
            say("  model: recording " + quoted(now.recording()->title));
        }
        if (now.naming() && !lastPhase.naming()) {
            judgeEnding();
            namings.emplace_back().target = targetFor(now.naming()->oldTitle);
            activeNamings.insert(namings.size() - 1);
            const auto& target = namings.back().target;
            say("  model: naming " + quoted(now.naming()->oldTitle) + ", the recording #" +
                (target ? QString::number(*target) : QString("?")));
        } else if (now.naming() && lastPhase.naming() && now.naming()->oldTitle != lastPhase.naming()->oldTitle) {
            say("  model: naming follows the title " + quoted(now.naming()->oldTitle));
        }
        if (now.isIdle() && !lastPhase.isIdle()) say("  model: idle");
        lastPhase = now;
    }

    void statusChanged() {
        const NamingStatus& status = model.namingStatus();
        if (status.isBusy()) {
            if (!busySince) busySince = scheduler.now();
        } else {
            busySince.reset();
        }
        if (status.kind == NamingStatus::Kind::failed) say("  model: failed " + quoted(status.message));
    }

    // Called while the phase has left naming and the status still says what ran.
    void namingEnded(const NamingStatus& status) {
        judgeEnding();
        if (!status.isBusy()) return;
        const bool rename = status.kind == NamingStatus::Kind::saving;
        ending = Ending{rename, false, reportProblem(namings.back(), rename), scheduler.now()};
    }

    // What is wrong with a rename or delete reported done, seen at the moment it is reported.
    std::optional<QString> reportProblem(const Naming& naming, bool rename) const {
        if (!naming.target) return "reported done for a naming whose recording is unknown";
        const std::uint64_t target = *naming.target;
        if (touched.count(target)) return std::nullopt;
        const Titles now = list();
        const auto found = now.find(target);
        if (rename) {
            if (found == now.end()) return QString("reported a rename done, but the recording #%1 is gone").arg(target);
            if (found->second != naming.expected)
                return QString("reported a rename done, but the recording #%1 is titled %2, not %3")
                    .arg(target)
                    .arg(quoted(found->second), quoted(naming.expected));
            return std::nullopt;
        }
        if (found != now.end())
            return QString("reported a delete done, but %1 (#%2) is still there").arg(quoted(found->second)).arg(target);
        for (const auto& [serial, title] : afterUser)
            if (serial != target && !now.count(serial))
                return QString("reported a delete done, and %1 (#%2) is gone too").arg(quoted(title)).arg(serial);
        return std::nullopt;
    }

    void judgeEnding() {
        if (!ending) return;
        const Ending e = *std::exchange(ending, std::nullopt);
        if (e.gone) return;
        say(e.rename ? "  model: rename done" : "  model: delete done", e.at);
        if (e.problem) fail(*e.problem);
    }

    // Every change between the two lists is Tellhaven's; it may rename or delete only the
    // recording of a naming shown during the step, and only as that naming asked.
    void checkChanges(const Titles& before, const Titles& after) {
        for (const auto& [serial, title] : before) {
            const auto found = after.find(serial);
            const bool deleted = found == after.end();
            if (!deleted && found->second == title) continue;
            if (allowed(serial, deleted)) continue;
            fail(deleted ? QString("Tellhaven deleted %1 (#%2), not a recording it was asked to delete")
                               .arg(quoted(title))
                               .arg(serial)
                         : QString("Tellhaven renamed %1 (#%2) to %3, not a recording it was asked to rename")
                               .arg(quoted(title))
                               .arg(serial)
                               .arg(quoted(found->second)));
        }
    }

    bool allowed(std::uint64_t serial, bool deleted) const {
        for (std::size_t i : activeNamings) {
            const Naming& naming = namings[i];
            if (naming.target == serial && (deleted ? naming.deleteAsked : naming.renameAsked)) return true;
        }
        return false;
    }

    void checkNotStuck() {
        const Instant now = scheduler.now();
        if (busySince && toSeconds(now - *busySince) > longestBusy)
            fail(QString("still %1 after %2 s").arg(model.namingStatus().kind == NamingStatus::Kind::saving ? "saving" : "deleting").arg(longestBusy));
        if (startingSince && toSeconds(now - *startingSince) > longestStart)
            fail(QString("still starting after %1 s").arg(longestStart));
    }

    Titles list() const {
        Titles titles;
        for (const auto& recording : recorder.recordings()) titles[recording.serial] = recording.title;
        return titles;
    }
    static QString listed(const Titles& titles) {
        QStringList shown;
        for (const auto& [serial, title] : titles) shown << QString("#%1 %2").arg(serial).arg(quoted(title));
        return shown.join(", ");
    }

    void say(const QString& line, std::optional<Instant> at = std::nullopt) {
        script << QString("t=%1 %2").arg(toSeconds(at.value_or(scheduler.now()) - startedAt), 0, 'f', 2).arg(line);
    }
    void fail(const QString& what) {
        if (problem) return;
        problem = QString("t=%1 %2").arg(toSeconds(scheduler.now() - startedAt), 0, 'f', 2).arg(what);
        say("PROBLEM: " + what + "; recordings " + listed(list()));
    }

    Instant startedAt{0};
    Faults faults;
    std::vector<Naming> namings;
    // The namings shown during the current step.
    std::set<std::size_t> activeNamings;
    // Recordings the recorder made while the model followed its current or last recording.
    std::vector<std::uint64_t> recent;
    AppModel::Phase lastPhase = AppModel::Phase::idle();
    std::optional<Ending> ending;
    // Recordings the user retitled or deleted in the recorder during this step.
    std::set<std::uint64_t> touched;
    // The list right after the user's action of this step.
    Titles afterUser;
    std::optional<Instant> busySince;
    std::optional<Instant> startingSince;
    std::vector<Subscription> observations;
    Subscription recorderObservation;
};

TEST_P(RandomUseTest, ChangesOnlyItsOwnRecordingAndReportsTruly) {
    for (int i = 0; i < steps && !problem; ++i) step();
    if (!problem) settle();
    if (problem)
        FAIL() << "seed " << GetParam() << ": " << problem->toStdString() << "\nreplay: TELLHAVEN_SEEDS="
               << GetParam() << " app_tests --gtest_filter='*RandomUse*'\n"
               << script.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUseTest, ::testing::ValuesIn(seeds()),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
