/*
 * Tests the settings tabs over the fixture. Each control must write only its own preference key,
 * outside changes must show at once, and greyed controls must keep their values. Steppers, the
 * sound picker, the login switch, calendar access, the never-ask list, the save folder, help and
 * diagnostics each get their own checks. Every test opens the window first, and each change made
 * through preferences or clicks is followed by draining the scheduler. One test builds the prompts
 * page over a real settings file to check what reaches disk.
 */
#include "shell/SettingsFixture.h"

#include "app/AppLinks.h"
#include "automation/TranscriptFiles.h"
#include "platform/linux/QSettingsPreferences.h"
#include "shell/GeneralSettings.h"
#include "shell/PromptSettings.h"
#include "shell/RecordingSettings.h"
#include "shell/Stepper.h"

#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QStackedWidget>

#include <limits>

namespace tellhaven {

namespace {

class SettingsTabsTest : public SettingsFixture {
protected:
    SettingsTabsTest() { open(); }
    void choose(QComboBox& box, const QString& value) {
        // Setting the index alone emits currentIndexChanged but not activated, the signal of a
        // user's choice, so activated is emitted by hand.
        box.setCurrentIndex(box.findData(value));
        emit box.activated(box.currentIndex());
        scheduler.runUntilIdle();
    }
};

// One case: the tab, the button text to click, and the key it must write with its stored value.
struct ControlCase {
    const char* name;
    int tab;
    QString control;
    QString key;
    QVariant stored;
};

class SettingsControlTest : public SettingsTabsTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(SettingsControlTest, AClickWritesItsOwnKey) {
    const ControlCase& c = GetParam();
    selectTab(c.tab);
    // Snapshot of every stored key before the click.
    const auto before = preferences.storedValues();
    click(c.control);
    auto after = preferences.storedValues();
    EXPECT_EQ(after[c.key], c.stored);
    // Dropping the expected key from both snapshots leaves every other value, which must not have
    // changed.
    after.erase(c.key);
    auto unchanged = before;
    unchanged.erase(c.key);
    EXPECT_EQ(after, unchanged) << "another key was written";
}

// The browsers box stores false after one click, so it starts checked.
INSTANTIATE_TEST_SUITE_P(
    Controls, SettingsControlTest,
    ::testing::Values(
        ControlCase{"forwardOnStop", 0, "Bring Voice Memos forward when a recording stops", "voiceMemosForward", true},
        ControlCase{"forwardOnStart", 0, "Bring Voice Memos forward when a recording starts",
                    "voiceMemosForwardOnStart", true},
        ControlCase{"dark", 0, "Dark", "appearance", QString("dark")},
        ControlCase{"never", 0, "Never", "keepOnTop", QString("never")},
        ControlCase{"browsers", 2, "Include web browsers (Google Meet and similar)", "callPromptBrowsers", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTabsTest, AChangeMadeElsewhereShowsAtOnce) {
    // Written straight to preferences, as from elsewhere; draining the scheduler is all the
    // buttons need to follow.
    preferences.setValue("keepOnTop", "always");
    preferences.setValue("menuBarItem", false);
    scheduler.runUntilIdle();
    EXPECT_TRUE(button("Always")->isChecked());
    EXPECT_FALSE(button("Only while recording (recommended)")->isChecked());
    EXPECT_FALSE(button("Show a quick-record button in the menu bar")->isChecked());
}

TEST_F(SettingsTabsTest, TheSoundPickerStoresAndPlaysEachNewChoice) {
    selectTab(1);
    auto& sound = child<QComboBox>("nudgeSound");
    choose(sound, "none");
    EXPECT_EQ(preferences.stringValue("nudgeSound"), "none");
    // The silent choice is stored but plays nothing.
    EXPECT_TRUE(sounds.played.isEmpty()) << "Silent played something";
    // The first built-in sound, whose id carries the "mac:" prefix.
    const QString mac = AlertSound::mac().front().id;
    ASSERT_TRUE(mac.startsWith("mac:"));
    choose(sound, mac);
    EXPECT_EQ(preferences.stringValue("nudgeSound"), mac);
    // One new choice plays exactly once.
    EXPECT_EQ(sounds.played.size(), 1);
}

TEST_F(SettingsTabsTest, GreyingKeepsTheValues) {
    selectTab(1);
    preferences.setValue("nudgeLengthMinutes", 45.0);
    preferences.setValue("nudgeSound", "mac:Glass");
    scheduler.runUntilIdle();
    // The first click turns reminders off and greys the length and sound; the second turns them
    // back on.
    click("Remind me while I'm recording");
    auto& length = child<Stepper>("nudgeLength");
    EXPECT_FALSE(length.isEnabled());
    EXPECT_FALSE(child<QComboBox>("nudgeSound").isEnabled());
    click("Remind me while I'm recording");
    EXPECT_TRUE(length.isEnabled());
    // The 45 set before greying still shows after re-enabling.
    EXPECT_EQ(length.text(), "After 45 minutes of recording");
    EXPECT_EQ(child<QComboBox>("nudgeSound").currentData().toString(), "mac:Glass");
}

struct StepperCase {
    const char* name;
    QVariant stored;
    QString shown;
    QString afterOneStepUp;
};

class StepperValueTest : public SettingsTabsTest, public ::testing::WithParamInterface<StepperCase> {};

TEST_P(StepperValueTest, ShowsTheStoredWholeMinutesAndStepsIntoRange) {
    // Stored before the tab is selected, so the stepper reads it when first shown.
    preferences.setValue("nudgeQuietMinutes", GetParam().stored);
    scheduler.runUntilIdle();
    selectTab(1);
    auto& quiet = child<Stepper>("nudgeQuiet");
    EXPECT_EQ(quiet.text(), GetParam().shown);
    // One step up adds a minute to the shown value.
    quiet.stepUp();
    scheduler.runUntilIdle();
    EXPECT_EQ(quiet.text(), GetParam().afterOneStepUp);
}

// 2.9 is cut toward zero to 2, and one step gives 3; not-a-number, infinite and out-of-range
// values all show the default 2 and then 3.
INSTANTIATE_TEST_SUITE_P(
    Values, StepperValueTest,
    ::testing::Values(
        StepperCase{"one", 1.0, "When it's been quiet for 1 minute", "When it's been quiet for 2 minutes"},
        StepperCase{"truncated", 2.9, "When it's been quiet for 2 minutes", "When it's been quiet for 3 minutes"},
        // The file is outside input: these read as numbers, but must never reach a whole number.
        StepperCase{"nanText", QString("nan"), "When it's been quiet for 2 minutes",
                    "When it's been quiet for 3 minutes"},
        StepperCase{"infinity", std::numeric_limits<double>::infinity(), "When it's been quiet for 2 minutes",
                    "When it's been quiet for 3 minutes"},
        // A number the window never offers reads as the default, as everywhere else.
        StepperCase{"aboveRange", 1000.0, "When it's been quiet for 2 minutes",
                    "When it's been quiet for 3 minutes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MicLevelTextTest, CutsEachValueTowardZero) {
    // Each value is cut toward zero: -42.7 to -42, -51.2 to -51, 12.9 to 12; -0.4 becomes 0 with
    // no sign.
    EXPECT_EQ(GeneralSettings::micLevelText(-42.7, -51.2, 12.9), "-42 dB · sound above -51 dB · quiet 12s");
    EXPECT_EQ(GeneralSettings::micLevelText(-0.4, 0, 0), "0 dB · sound above 0 dB · quiet 0s");
}

TEST_F(SettingsTabsTest, ARefusedLoginSwitchReadsTheSystemBack) {
    // The fake item refuses registration, so the switch must fall back to what the system reports.
    loginItem.accepts = false;
    click("Open Tellhaven when I log in");
    EXPECT_FALSE(button("Open Tellhaven when I log in")->isChecked());
    // The switch set back is a change of its own: one more call, and then no more.
    EXPECT_EQ(loginItem.calls, (std::vector<std::string>{"register", "unregister"}));
    // Once the item accepts, the click sticks and the item ends registered.
    loginItem.accepts = true;
    click("Open Tellhaven when I log in");
    EXPECT_TRUE(button("Open Tellhaven when I log in")->isChecked());
    EXPECT_TRUE(loginItem.registered);
}

TEST_F(SettingsTabsTest, CalendarAccessIsReadAgainTwoSecondsAfterTheSwitch) {
    // Undecided access with no grant on request: turning the switch on shows the access panel on
    // its waiting page, index 2.
    calendar.access = CalendarAccess::notDetermined;
    calendar.grants = false;
    selectTab(2);
    click("Offer to record when a calendar meeting starts");
    auto& access = child<QStackedWidget>("calendarAccess");
    EXPECT_TRUE(access.isVisibleTo(settings.window()));
    EXPECT_EQ(access.currentIndex(), 2) << "not waiting for the answer";
    // At the two-second reread, write-only access leaves it on the waiting page.
    calendar.access = CalendarAccess::writeOnly;
    advance(2);
    EXPECT_EQ(access.currentIndex(), 2) << "write-only access counts as allowed or denied";
    calendar.access = CalendarAccess::fullAccess;
    click("Offer to record when a calendar meeting starts");
    EXPECT_FALSE(access.isVisibleTo(settings.window()));
    // The reread counts from the first of two quick switches: off at 2 s, on again at 3.9 s, and
    // the page changes at 4 s, not at 5.9 s.
    advance(1.9);
    click("Offer to record when a calendar meeting starts");
    EXPECT_EQ(access.currentIndex(), 2);
    advance(0.1);
    EXPECT_EQ(access.currentIndex(), 0) << "not read again 2 s after the first switch";
}

TEST_F(SettingsTabsTest, TheNeverListOffersAllowAllOnlyForTwoOrMore) {
    selectTab(2);
    auto& list = child<QWidget>("neverList");
    // Hidden while the list is empty.
    EXPECT_FALSE(list.isVisibleTo(settings.window()));
    preferences.setValue("neverPromptApps", QStringList{"com.example.one"});
    scheduler.runUntilIdle();
    EXPECT_TRUE(list.isVisibleTo(settings.window()));
    // With one app only the single Allow again button is offered.
    EXPECT_FALSE(button("Allow all again"));
    // No app is found by id here: the id names it.
    EXPECT_TRUE(list.findChild<QLabel*>() &&
                list.findChildren<QLabel*>().front()->text() == "Never ask for com.example.one");
    click("Allow again");
    // Allowing the only app stores an empty list and keeps the key; allow-all below removes the
    // key entirely.
    EXPECT_EQ(preferences.value("neverPromptApps"), QVariant(QStringList{}));
    EXPECT_FALSE(list.isVisibleTo(settings.window()));

    preferences.setValue("neverPromptApps", QStringList{"com.example.one", "com.example.two"});
    scheduler.runUntilIdle();
    click("Allow all again");
    EXPECT_FALSE(preferences.storedValues().count("neverPromptApps"));
}

// Labels as the user reads them, in order.
QStringList neverRows(QWidget& list) {
    QStringList rows;
    // Assumes the list's layout is a form; rows without a label widget are skipped.
    auto* form = static_cast<QFormLayout*>(list.layout());
    for (int row = 0; row < form->rowCount(); ++row)
        if (QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole))
            rows << SettingsFixture::shownText(label->widget());
    return rows;
}

TEST_F(SettingsTabsTest, TheNeverListNamesEachAppAsTheCardDid) {
    // Names come from the processes by id; an id with no process shows as itself.
    processes.names = {{"us.zoom.xos", "Zoom"}, {"com.example.cartoons", "Tom & Jerry"}};
    preferences.setValue("neverPromptApps", QStringList{"us.zoom.xos", "com.example.cartoons", "com.example.gone"});
    selectTab(2);
    EXPECT_EQ(neverRows(child<QWidget>("neverList")),
              (QStringList{"Never ask for Zoom", "Never ask for Tom & Jerry", "Never ask for com.example.gone"}));
}

// The file is where an empty list could turn into Qt's "@Invalid()".
TEST_F(SettingsTabsTest, AllowingTheLastAppAgainLeavesAnEmptyListInTheFile) {
    // A real settings file in a temporary folder, removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath("tellhaven.ini");
    QSettingsPreferences stored(scheduler.main(), file);
    stored.setValue("neverPromptApps", QStringList{"us.zoom.xos"});
    // The prompts page alone, over the file-backed preferences rather than the fixture's.
    PromptSettings prompts({model, scheduler, stored, diagnostics, alertSound, transcripts, updates, workspace,
                            calendar, processes, "updates.example.org"});
    prompts.show();
    scheduler.runUntilIdle();
    QPushButton* again = nullptr;
    // If several buttons match, the last one found is kept.
    for (QPushButton* b : prompts.findChildren<QPushButton*>())
        if (b->text() == "Allow again") again = b;
    ASSERT_TRUE(again);
    again->click();
    scheduler.runUntilIdle();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The key is written with an empty value, on a line of its own.
    EXPECT_TRUE(text.contains("\nneverPromptApps=\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("@Invalid")) << text.toStdString();
    // Reading the file afresh checks that the empty list survives as a present key.
    QSettingsPreferences reread(scheduler.main(), file);
    EXPECT_TRUE(reread.value("neverPromptApps")) << "the key is gone";
    EXPECT_EQ(reread.stringListValue("neverPromptApps"), QStringList{});
}

TEST_F(SettingsTabsTest, SaveToShowsTheFoldersOwnName) {
    selectTab(1);
    // An empty folder setting falls back to the downloads folder, shown by its last component.
    preferences.setValue("transcriptFolder", QString());
    scheduler.runUntilIdle();
    const QString downloads = QFileInfo(TranscriptFiles::downloads()).fileName();
    ASSERT_FALSE(downloads.isEmpty());
    EXPECT_EQ(child<QLabel>("saveTo").text(), downloads);
    EXPECT_EQ(RecordingSettings::folderDisplayName("/home/ana/Downloads"), "Downloads");
    // A trailing slash is dropped and a comma is kept; the root has no last component, so it shows
    // as "/".
    EXPECT_EQ(RecordingSettings::folderDisplayName("/home/ana/Notes, 2026/"), "Notes, 2026");
    EXPECT_EQ(RecordingSettings::folderDisplayName("/"), "/");
}

TEST_F(SettingsTabsTest, TheHelpButtonReadsAsWritten) {
    // The check below assumes a help link is configured.
    ASSERT_TRUE(AppLinks::help());
    QStringList shown;
    // Looks only inside the support group of the general page.
    for (QGroupBox* box : page("general").findChildren<QGroupBox*>())
        if (box->title() == "Support Tellhaven")
            for (QPushButton* b : box->findChildren<QPushButton*>()) shown << shownText(b);
    EXPECT_TRUE(shown.contains("Help & Support")) << shown.join(" | ").toStdString();
}

TEST_F(SettingsTabsTest, DiagnosticsChecksTheStandInAndCopiesTheReport) {
    launchRecorder();
    QGuiApplication::clipboard()->setText("before");
    // Setting the flag by hand: while it is true the button is disabled and the spinner visible.
    diagnostics.checking.set(true);
    EXPECT_FALSE(button("Check Voice Memos")->isEnabled());
    EXPECT_TRUE(child<QWidget>("spinner").isVisibleTo(settings.window()));
    diagnostics.checking.set(false);
    EXPECT_FALSE(child<QWidget>("spinner").isVisibleTo(settings.window()));
    // A real check then runs; waitUntil polls until it ends.
    click("Check Voice Memos");
    EXPECT_TRUE(waitUntil([this] { return !diagnostics.checking(); }));
    EXPECT_TRUE(button("Check Voice Memos")->isEnabled());
    ASSERT_FALSE(diagnostics.checks().empty());
    // Each check gets a widget named by its id's string.
    for (const auto& check : diagnostics.checks())
        EXPECT_TRUE(settings.window()->findChild<QWidget*>(check.id.toString())) << check.name.toStdString();
    click("Copy Diagnostics");
    // The clipboard's earlier text is replaced by the full report.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), diagnostics.report());
}

TEST_F(SettingsTabsTest, TheSamplePromptShowsTheCard) {
    // With the model started, the button shows the start prompt card with a sample title and no
    // never-ask title.
    model.start();
    scheduler.runUntilIdle();
    selectTab(2);
    click("Show a sample prompt");
    ASSERT_TRUE(startPrompt.shown);
    EXPECT_EQ(startPrompt.shown->title, "Microsoft Edge is using your microphone");
    EXPECT_FALSE(startPrompt.shown->neverTitle);
}

}  // namespace

}  // namespace tellhaven
