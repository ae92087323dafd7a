#include "app/Prefs.h"
#include "platform/linux/QSettingsPreferences.h"
#include "support/MemoryPreferences.h"
#include "support/VirtualScheduler.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tellhaven;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    MemoryPreferences prefs{scheduler.main()};
};

TEST_F(PrefsTest, FreshInstallReadsDefaultsAndAbsentKeysAsEmpty) {
    Prefs::registerDefaults(prefs);
    EXPECT_EQ(Prefs::defaults().size(), 30u);
    EXPECT_TRUE(prefs.boolValue("namePrompt"));
    EXPECT_FALSE(prefs.boolValue("autoStopEnabled"));
    EXPECT_EQ(prefs.intValue("hotkeyKeyCode"), 15);
    EXPECT_EQ(prefs.intValue("hotkeyModifiers"), 6144);
    EXPECT_DOUBLE_EQ(prefs.doubleValue("nudgeQuietMinutes"), 2);
    EXPECT_EQ(prefs.stringValue("keepOnTop"), "recording");
    // The keys without a default.
    EXPECT_FALSE(prefs.boolValue("welcomeSeen"));
    EXPECT_EQ(prefs.intValue("recordingsFinished"), 0);
    EXPECT_TRUE(prefs.stringListValue("neverPromptApps").isEmpty());
    EXPECT_EQ(prefs.stringValue("transcriptFolder"), std::nullopt);
    // Registration lives in memory only.
    EXPECT_TRUE(prefs.storedValues().empty());
}

TEST_F(PrefsTest, RegisteringAgainNeverHidesTheUsersValue) {
    prefs.setValue("keepOnTop", QString("never"));
    Prefs::registerDefaults(prefs);
    Prefs::registerDefaults(prefs);
    EXPECT_EQ(prefs.stringValue("keepOnTop"), "never");
    prefs.remove("keepOnTop");
    EXPECT_EQ(prefs.stringValue("keepOnTop"), "recording");
}

TEST_F(PrefsTest, AStoredValueOfTheWrongTypeReadsAsThatKeysDefaultAlone) {
    Prefs::registerDefaults(prefs);
    prefs.setValue("hotkeyKeyCode", QString("R"));
    prefs.setValue("nudgeLengthMinutes", QStringList{"30"});
    prefs.setValue("namePrompt", QString("yes"));
    prefs.setValue("appearance", 2);
    prefs.setValue("hotkeyModifiers", 4096);
    prefs.setValue("recordingsFinished", QString("many"));

    EXPECT_EQ(prefs.intValue("hotkeyKeyCode"), 15);
    EXPECT_DOUBLE_EQ(prefs.doubleValue("nudgeLengthMinutes"), 30);
    EXPECT_TRUE(prefs.boolValue("namePrompt"));
    EXPECT_EQ(prefs.stringValue("appearance"), "auto");
    EXPECT_EQ(prefs.intValue("hotkeyModifiers"), 4096);
    EXPECT_EQ(prefs.intValue("recordingsFinished"), 0);

    // Numbers that are no whole 64-bit integer read as the default too, never as a wrapped value.
    for (double notWhole : {2.5, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        prefs.setValue("hotkeyKeyCode", notWhole);
        EXPECT_EQ(prefs.intValue("hotkeyKeyCode"), 15) << notWhole;
    }
}

// Qt spells values of its own types as "@Type(...)" in the file and decodes them on reading.
TEST_F(PrefsTest, AValueTheFileSpellsInQtsEncodingReadsAsTheKeysDefault) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tellhaven.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"ini([General]
namePrompt=@Variant(\0\0\0\x2\0\0\0\0)
hotkeyKeyCode=@Variant(\0\0\0\x6@D\0\0\0\0\0\0)
welcomeSeen=@Variant(\0\0\0\x1\x1)
recordingsFinished=@Variant(\0\0\0\x4\0\0\0\0\0\0\0\a)
neverPromptApps=@Variant(\0\0\0\t\0\0\0\x1\0\0\0\n\0\0\0\x16\0u\0s\0.\0z\0o\0o\0m\0.\0x\0o\0s)
appearance=@ByteArray(dark)
silenceSeconds=@Rect(1 2 3 4)
nudgeLengthMinutes=long
keepOnTop=never
hotkeyModifiers=4096
transcriptFolder=@@home
)ini");
    }
    QSettingsPreferences prefs(scheduler.main(), path);
    Prefs::registerDefaults(prefs);

    // Decoded into a number, a Boolean or a list, each of which a typed read would take.
    EXPECT_TRUE(prefs.boolValue("namePrompt"));
    EXPECT_EQ(prefs.intValue("hotkeyKeyCode"), 15);
    EXPECT_FALSE(prefs.boolValue("welcomeSeen"));
    EXPECT_EQ(prefs.intValue("recordingsFinished"), 0);
    EXPECT_EQ(prefs.stringListValue("neverPromptApps"), QStringList());
    EXPECT_EQ(prefs.stringValue("appearance"), "auto");
    // The untyped read gives the default too, or none without one.
    EXPECT_EQ(prefs.value("silenceSeconds"), QVariant(15.0));
    EXPECT_EQ(prefs.value("nudgeLengthMinutes"), QVariant(30.0));
    EXPECT_EQ(prefs.value("welcomeSeen"), std::nullopt);
    // Plain text still counts.
    EXPECT_EQ(prefs.stringValue("keepOnTop"), "never");
    EXPECT_EQ(prefs.intValue("hotkeyModifiers"), 4096);
    EXPECT_EQ(prefs.stringValue("transcriptFolder"), "@home");
}

// The file is the user's, and older or hand-edited ones exist: a number the settings window
// never offers reads as the key's default, so that no interval is zero, negative or endless.
TEST_F(PrefsTest, ANumberOutsideTheSettingsRangeReadsAsTheKeysDefault) {
    Prefs::registerDefaults(prefs);
    const double inf = std::numeric_limits<double>::infinity();
    const QVariant hostile[] = {0.0,           -5.0,           0.17,          std::nan(""),        inf,
                                -inf,          1e300,          1e-300,        QString("nan"),      QString("inf"),
                                QString("-5"), QString("0.17"), QString(""),  QString("ten"),      QString("1e999"),
                                true,          QStringList{"10"}};
    struct Key {
        const char* key;
        double fallback;
        // Values the settings window offers, which read as they are.
        std::vector<QVariant> ordinary;
    };
    const Key keys[] = {
        {"silenceSeconds", 15, {3.0, 60.0, 20.0, QString("7")}},
        {"nudgeLengthMinutes", 30, {5.0, 180.0, 45.0, QString("90")}},
        // 0 is the quiet reminder switched off, as the reminders read it.
        {"nudgeQuietMinutes", 2, {1.0, 30.0, 0.0, QString("0")}},
        {"autoStopQuietMinutes", 10, {2.0, 60.0, 2.5, QString("2.5")}},
    };
    for (const Key& k : keys) {
        for (const QVariant& value : hostile) {
            if (QString(k.key) == "nudgeQuietMinutes" && value == QVariant(0.0)) continue;
            SCOPED_TRACE(std::string(k.key) + " = " + value.toString().toStdString());
            prefs.setValue(k.key, value);
            EXPECT_EQ(prefs.doubleValue(k.key), k.fallback);
            EXPECT_EQ(prefs.value(k.key), QVariant(k.fallback));
        }
        for (const QVariant& value : k.ordinary) {
            SCOPED_TRACE(std::string(k.key) + " = " + value.toString().toStdString());
            prefs.setValue(k.key, value);
            EXPECT_EQ(prefs.doubleValue(k.key), value.toDouble());
        }
    }
    // A count is never negative; the next recording counts from nothing.
    prefs.setValue("recordingsFinished", -5);
    EXPECT_EQ(prefs.intValue("recordingsFinished"), 0);
    prefs.increment("recordingsFinished");
    EXPECT_EQ(prefs.intValue("recordingsFinished"), 1);
}

// Qt decodes a value it spells in its own encoding into whatever the value describes, at any size,
// before anyone can look at it. Such values, and any line past a few KiB, are never decoded.
TEST_F(PrefsTest, TheSettingsFileIsReadAsTextAlone) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray line;
        const char* key;
        QVariant read;  // as value() gives it: the default where there is one
    };
    const QByteArray huge(100 * 1024, 'x');
    const Case cases[] = {
        {"a number as a variant", R"(autoStopQuietMinutes=@Variant(\0\0\0\x6@\x14\0\0\0\0\0\0))",
         "autoStopQuietMinutes", 10.0},
        {"a variant asking for a huge list", R"(neverPromptApps=@Variant(\0\0\0\t\x7f\xff\xff\xff))", "neverPromptApps",
         QVariant()},
        {"a byte array", "appearance=@ByteArray(dark)", "appearance", QString("auto")},
        {"a quoted variant", R"x(nudgeLengthMinutes="@Variant(\0\0\0\x2\0\0\0\x1)")x", "nudgeLengthMinutes", 30.0},
        {"a variant in a list", R"(neverPromptApps=us.zoom.xos, @Variant(\0\0\0\x1\x1))", "neverPromptApps",
         QVariant()},
        {"another type", "keepOnTop=@DateTime(\\0\\0\\0\\x10)", "keepOnTop", QString("recording")},
        {"a huge value", "keepOnTop=" + huge, "keepOnTop", QString("recording")},
        {"a huge quoted value", "transcriptFolder=\"" + huge + "\"", "transcriptFolder", QVariant()},
        {"a huge list", "neverPromptApps=" + QByteArray("a, ").repeated(50000) + "b", "neverPromptApps", QVariant()},
        {"a huge line in another section", "[x]\nk=" + huge + "\n[General]\nhotkeyLabel=S", "hotkeyLabel",
         QString("S")},
        {"a zero interval", "autoStopQuietMinutes=0", "autoStopQuietMinutes", 10.0},
        {"a negative interval", "nudgeLengthMinutes=-5", "nudgeLengthMinutes", 30.0},
        {"an interval that is not finite", "silenceSeconds=inf", "silenceSeconds", 15.0},
        // Ordinary values read as they always did.
        {"a number", "autoStopQuietMinutes=2.5", "autoStopQuietMinutes", QString("2.5")},
        {"the quiet reminder off", "nudgeQuietMinutes=0", "nudgeQuietMinutes", QString("0")},
        {"text that begins with @", "transcriptFolder=@@home", "transcriptFolder", QString("@home")},
        {"an empty list", "neverPromptApps=@Invalid()", "neverPromptApps", QVariant()},
        {"a list", R"(neverPromptApps="a, b", c)", "neverPromptApps", QStringList{"a, b", "c"}},
        {"a long path", "transcriptFolder=/" + QByteArray(4000, 'p'), "transcriptFolder",
         "/" + QString(4000, u'p')},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own each: QSettings keeps what it read of a name while the file seems unchanged.
        const QString path = dir.filePath(QString("tellhaven-%1.ini").arg(++number));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\n" + c.line + "\nhotkeyModifiers=4096\n");
        }
        QSettingsPreferences prefs(scheduler.main(), path);
        Prefs::registerDefaults(prefs);
        EXPECT_EQ(prefs.value(c.key).value_or(QVariant()), c.read);
        EXPECT_EQ(prefs.intValue("hotkeyModifiers"), 4096) << "the line after it";
    }
}

// A file that Qt's own INI format wrote reads the same here, and one written here reads the same
// in Qt's: files from before stay as they were, and nothing is lost going back.
TEST_F(PrefsTest, TheSettingsFileIsSpelledAsQtsOwnIniFormat) {
    const std::pair<QString, QVariant> values[] = {
        {"plain", QString("psst")},
        {"accents", QString("Grüße, 会議 🎙")},
        {"blanks", QString("  lead and trail  ")},
        {"punctuation", QString("a;b=c, \"q\" back\\slash # x")},
        {"controls", QString("line\nbreak\ttab\x01" "1\x7f" "end\r")},
        {"at", QString("@Variant(not one)")},
        {"empty", QString("")},
        {"list", QStringList{"a, b", " c ", "@d", ""}},
        {"oneItem", QStringList{"us.zoom.xos"}},
        {"number", QString("2.5")},
        {"Window Frame Panel", QString("10 20 300 80")},
        {"kéy 会", QString("x")},
    };
    QTemporaryDir dir;
    const QString byQt = dir.filePath("qt.ini"), byUs = dir.filePath("us.ini");
    {
        QSettings qt(byQt, QSettings::IniFormat);
        for (const auto& [key, value] : values) qt.setValue(key, value);
        QSettingsPreferences us(scheduler.main(), byUs);
        for (const auto& [key, value] : values) us.setValue(key, value);
    }
    // Each reader on a copy of its own: QSettings keeps what it read of a name while the file seems
    // unchanged, whichever format read it.
    auto copy = [&](const QString& from, const QString& to) {
        EXPECT_TRUE(QFile::copy(from, dir.filePath(to)));
        return dir.filePath(to);
    };
    QSettings qtReadsUs(copy(byUs, "qt-reads-us.ini"), QSettings::IniFormat);
    QSettings qtReadsQt(copy(byQt, "qt-reads-qt.ini"), QSettings::IniFormat);
    QSettingsPreferences usReadQt(scheduler.main(), copy(byQt, "us-read-qt.ini"));
    QSettingsPreferences usReadUs(scheduler.main(), copy(byUs, "us-read-us.ini"));
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key.toStdString());
        const QVariant asQtReads = qtReadsQt.value(key);
        EXPECT_EQ(qtReadsUs.value(key), asQtReads);
        EXPECT_EQ(usReadQt.value(key).value_or(QVariant()), asQtReads);
        EXPECT_EQ(usReadUs.value(key).value_or(QVariant()), asQtReads);
    }
    // An empty list is the one value spelled otherwise: as empty text, where Qt spells "@Invalid()".
    // Both read as an empty list.
    {
        QSettings qt(byQt, QSettings::IniFormat);
        qt.setValue("emptyList", QStringList{});
        QSettingsPreferences us(scheduler.main(), byUs);
        us.setValue("emptyList", QStringList{});
    }
    QFile ours(byUs);
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ours.readAll().contains("\nemptyList=\n"));
    EXPECT_EQ(QSettingsPreferences(scheduler.main(), copy(byQt, "empty-by-qt.ini")).stringListValue("emptyList"),
              QStringList{});
    EXPECT_EQ(QSettingsPreferences(scheduler.main(), copy(byUs, "empty-by-us.ini")).stringListValue("emptyList"),
              QStringList{});
}

TEST_F(PrefsTest, EveryIntegerReadsExactly) {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    struct Case {
        const char* name;
        QVariant stored;
        qint64 read;
    };
    const Case cases[] = {
        {"the largest", largest, largest},
        {"the smallest", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
        {"one past what a double holds", (qint64(1) << 53) + 1, (qint64(1) << 53) + 1},
        {"the largest unsigned 32-bit", std::numeric_limits<quint32>::max(), std::numeric_limits<quint32>::max()},
        {"unsigned 64-bit within range", quint64(largest), largest},
        {"unsigned 64-bit past the range", quint64(largest) + 1, 0},
        {"the largest as text", QString::number(largest), largest},
    };
    for (const Case& c : cases) {
        prefs.setValue("recordingsFinished", c.stored);
        EXPECT_EQ(prefs.intValue("recordingsFinished"), c.read) << c.name;
    }
}

TEST_F(PrefsTest, ColorSchemeFollowsTheSystemUnlessExactlyLightOrDark) {
    struct Case {
        std::optional<QVariant> appearance;
        std::optional<Prefs::ColorScheme> scheme;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString("auto"), std::nullopt},
        {QString("light"), Prefs::ColorScheme::light},
        {QString("dark"), Prefs::ColorScheme::dark},
        {QString("Dark"), std::nullopt},
        {true, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.appearance)
            prefs.setValue("appearance", *c.appearance);
        else
            prefs.remove("appearance");
        EXPECT_EQ(Prefs::colorScheme(prefs), c.scheme) << c.appearance.value_or("absent").toString().toStdString();
    }
}

TEST_F(PrefsTest, ObserversHearOfEveryWriteOnceItHasReturned) {
    std::vector<std::pair<qint64, bool>> seen;
    auto observation = prefs.observe([&] { seen.push_back({prefs.intValue("hotkeyKeyCode"), prefs.boolValue("hotkeyEnabled")}); });

    prefs.setValue("hotkeyKeyCode", 3);
    prefs.setValue("hotkeyEnabled", true);
    EXPECT_TRUE(seen.empty()) << "told inside the write";
    scheduler.runUntilIdle();
    // Each write is told, and each telling sees both related writes.
    EXPECT_EQ(seen, (std::vector<std::pair<qint64, bool>>{{3, true}, {3, true}}));

    prefs.remove("hotkeyEnabled");
    scheduler.runUntilIdle();
    EXPECT_EQ(seen.size(), 3u);

    observation.reset();
    prefs.setValue("hotkeyKeyCode", 4);
    scheduler.runUntilIdle();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PrefsTest, SettingsFileKeepsEveryTypeAcrossARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath("tellhaven/tellhaven.ini");
    {
        QSettingsPreferences before(scheduler.main(), file);
        before.setValue("namePrompt", false);
        before.setValue("hotkeyKeyCode", 40);
        before.setValue("nudgeLengthMinutes", 7.5);
        before.setValue("appearance", QString("dark"));
        before.setValue("transcriptFolder", QString("/home/ana/Notes, 2026"));
        before.setValue("neverPromptApps", QStringList{"us.zoom.xos"});
        before.setValue("emptyList", QStringList{});
        before.setValue("twoItems", QStringList{"a, b", "c"});
    }
    QSettingsPreferences after(scheduler.main(), file);
    Prefs::registerDefaults(after);
    EXPECT_FALSE(after.boolValue("namePrompt"));
    EXPECT_EQ(after.intValue("hotkeyKeyCode"), 40);
    EXPECT_DOUBLE_EQ(after.doubleValue("nudgeLengthMinutes"), 7.5);
    EXPECT_EQ(Prefs::colorScheme(after), Prefs::ColorScheme::dark);
    EXPECT_EQ(after.stringValue("transcriptFolder"), "/home/ana/Notes, 2026");
    EXPECT_EQ(after.stringListValue("neverPromptApps"), QStringList{"us.zoom.xos"});
    EXPECT_EQ(after.stringListValue("emptyList"), QStringList{});
    EXPECT_EQ(after.stringListValue("twoItems"), (QStringList{"a, b", "c"}));
    // Defaults are never written to the file.
    EXPECT_EQ(after.value("menuBarItem"), QVariant(true));
    QSettingsPreferences again(scheduler.main(), file);
    EXPECT_EQ(again.value("menuBarItem"), std::nullopt);
}

}  // namespace
