/*
 * Tests how AlertSound maps a stored id to a sound and which choices it offers, then checks that
 * QtSounds can load every offered file. The parameterised test plays through FakeSounds, which
 * records each sound as "source:name". Ids outside the known lists, malformed or wrongly cased
 * "mac:" ids, and path-like names must play nothing. The loading tests need a running Qt
 * application and the sounds folder named by TELLHAVEN_SOUNDS.
 */
#include "app/AlertSound.h"
#include "platform/linux/QtSounds.h"
#include "support/FakeSounds.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"

#include <QDeadlineTimer>
#include <QSoundEffect>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

struct PlayCase {
    const char* name;
    const char* id;
    QStringList played;
};

class AlertSoundPlayTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(AlertSoundPlayTest, OnlyAListedIdPlays) {
    FakeSounds sounds;
    AlertSound alert(sounds);
    // A known sound plays first, so the second play has something to cut off. mid(1) drops this
    // first entry, and the stop count covers both plays, including one that plays nothing.
    alert.play("whistle");

    alert.play(GetParam().id);

    EXPECT_EQ(sounds.played.mid(1), GetParam().played);
    EXPECT_EQ(sounds.stops, 2) << "each play cuts off the sound before it";
}

// The plain "system" id stands for the default system sound, which these cases expect to be Glass.
// System names must match in case, and anything shaped like a path or a file name is refused.
INSTANTIATE_TEST_SUITE_P(
    AlertSound, AlertSoundPlayTest,
    ::testing::Values(PlayCase{"ours", "psst", {"application:psst"}},
                      PlayCase{"anotherOfOurs", "robot", {"application:robot"}},
                      PlayCase{"system", "mac:Basso", {"system:Basso"}},
                      PlayCase{"systemGlass", "mac:Glass", {"system:Glass"}},
                      PlayCase{"theSystemDefault", "system", {"system:Glass"}},
                      PlayCase{"none", "none", {}},
                      // A sound that no longer exists, or never did.
                      PlayCase{"unknown", "trumpet", {}}, PlayCase{"unknownSystem", "mac:Trumpet", {}},
                      PlayCase{"systemWithoutName", "mac:", {}}, PlayCase{"systemInOtherCase", "mac:glass", {}},
                      PlayCase{"empty", "", {}},
                      // Names that would reach other files, were a path made from them.
                      PlayCase{"parentFolder", "../psst", {}}, PlayCase{"systemParentFolder", "mac:../../robot", {}},
                      PlayCase{"absolutePath", "/usr/share/sounds/alarm", {}},
                      PlayCase{"fileName", "psst.wav", {}}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// The lists are compared in full and in order, so adding, renaming or reordering a choice fails
// this test.
TEST(AlertSoundTest, TheChoicesInThePickersOrder) {
    QStringList custom, mac;
    for (const AlertSound::Choice& c : AlertSound::custom()) custom << c.id + "=" + c.name;
    for (const AlertSound::Choice& c : AlertSound::mac()) mac << c.id + "=" + c.name;
    EXPECT_EQ(custom, (QStringList{"robot=Cute robot", "whistle=Whistle", "bird=Bird chirp", "crickets=Crickets",
                                   "psst=Psss psss"}));
    EXPECT_EQ(mac, (QStringList{"mac:Basso=Basso", "mac:Blow=Blow", "mac:Bottle=Bottle", "mac:Frog=Frog",
                                "mac:Funk=Funk", "mac:Glass=Glass", "mac:Hero=Hero", "mac:Morse=Morse",
                                "mac:Ping=Ping", "mac:Pop=Pop", "mac:Purr=Purr", "mac:Sosumi=Sosumi",
                                "mac:Submarine=Submarine", "mac:Tink=Tink"}));
}

// Whether Qt Multimedia reads `file` as a sound; no audio device is needed for that.
QSoundEffect::Status load(const QString& file) {
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(file));
    // Loading is asynchronous: events are pumped in 20 ms slices for up to 5 s. A file still
    // loading at the deadline returns Loading and fails the Ready check.
    QDeadlineTimer deadline(5000);
    while (effect.status() == QSoundEffect::Loading && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return effect.status();
}

TEST(AlertSoundTest, EverySoundOnOfferIsAWaveFileThatLoads) {
    ensureApplication();
    const QtSounds sounds(QStringLiteral(TELLHAVEN_SOUNDS));
    std::vector<QString> files;
    // Application sounds are looked up by id and system sounds by display name, matching how each
    // list names its files.
    for (const AlertSound::Choice& c : AlertSound::custom())
        files.push_back(sounds.fileOf(Sounds::Source::application, c.id));
    for (const AlertSound::Choice& c : AlertSound::mac())
        files.push_back(sounds.fileOf(Sounds::Source::system, c.name));
    for (const QString& file : files) EXPECT_EQ(load(file), QSoundEffect::Ready) << file.toStdString();
}

TEST(AlertSoundTest, ASoundThatIsMissingPlaysNothingAndDoesNotFail) {
    ensureApplication();
    // The folder does not exist. The test passes as long as playing and stopping neither crash nor
    // throw.
    QtSounds sounds(QStringLiteral(TELLHAVEN_SOUNDS) + QStringLiteral("/nowhere"));
    sounds.play(Sounds::Source::application, "psst");
    sounds.play(Sounds::Source::system, "Glass");
    sounds.stop();
}

}  // namespace
