/*
 * Tests the welcome window controller over the model fixture on virtual time. The fixture installs
 * a fake login item in LaunchAtLogin for its lifetime and builds the controller on the first
 * open(), so later opens reuse the same window. open() shows it and drains the scheduler. Helpers
 * find widgets by object name: each permission row is a QStackedWidget whose page 0 is the allow
 * button and whose page 1 means allowed. Tests cover texts, size and position, the rows and main
 * button, Return, notification polling, the update and login switches, the terms link and the look
 * against reference pictures.
 */
#include "app/ModelFixture.h"
#include "services/LaunchAtLogin.h"
#include "support/ReferencePicture.h"
#include "shell/WelcomeWindowController.h"
#include "support/CaseName.h"
#include "support/FakeLoginItem.h"
#include "support/FakeNotificationPermission.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Used by open() unless a test passes nullopt, which gives a window with no terms link.
const QUrl termsPage("https://example.org/tellhaven/terms.html");

// The welcome window over the model, on virtual time, with one screen of 1440 x 900.
class WelcomeWindowTest : public ModelFixture {
protected:
    // Every LaunchAtLogin call made by the window goes to loginItem, whose calls and answers the
    // tests inspect.
    WelcomeWindowTest() { LaunchAtLogin::setMainApp(&loginItem); }
    // Hides the window and clears LaunchAtLogin's pointer, so nothing keeps a pointer to this
    // fixture's loginItem after it is destroyed.
    ~WelcomeWindowTest() override {
        if (welcome && welcome->window()) welcome->window()->hide();
        LaunchAtLogin::setMainApp(nullptr);
    }

    // Builds the controller only once, so terms and the other services count only on the first
    // call; a test that wants other terms must reset welcome first. The settings callback only
    // counts calls; screens are read through the lambda each time they are asked for.
    void open(std::optional<QUrl> terms = termsPage) {
        if (!welcome)
            welcome = std::make_unique<WelcomeWindowController>(
                WelcomeServices{model, scheduler, preferences, notifier, notificationPermission, updates, workspace,
                                [this] { ++settingsShown; }, terms},
                [this] { return screens; });
        welcome->show();
        scheduler.runUntilIdle();
    }
    QWidget& window() const { return *welcome->window(); }

    // "Allowed" or "Allow…", as the row named `row` shows it.
    QString shown(const char* row) const {
        // Page 1 means allowed; any other page reads as "Allow…".
        auto* stack = window().findChild<QStackedWidget*>(row);
        return stack->currentIndex() == 1 ? "Allowed" : "Allow…";
    }
    // Page 0 of the row's stack is the allow button.
    QAbstractButton& allowButton(const char* row) const {
        return *qobject_cast<QAbstractButton*>(window().findChild<QStackedWidget*>(row)->widget(0));
    }
    QAbstractButton& toggle(const char* name) const { return *window().findChild<QAbstractButton*>(name); }
    QLabel& terms() const { return *window().findChild<QLabel*>("terms"); }
    // Gathers the text of labels, then buttons; tests only ask whether a text is present, so order
    // does not matter.
    QStringList texts() const {
        QStringList all;
        for (const QLabel* label : window().findChildren<QLabel*>()) all << label->text();
        for (const QAbstractButton* button : window().findChildren<QAbstractButton*>()) all << button->text();
        return all;
    }
    void advance(double secs) { scheduler.advanceBy(seconds(secs)); }

    FakeLoginItem loginItem;
    FakeNotificationPermission notificationPermission;
    // One screen, whose centre is (720, 450).
    QList<QRect> screens{QRect(0, 0, 1440, 900)};
    int settingsShown = 0;
    std::unique_ptr<WelcomeWindowController> welcome;
};

// The window is fixed at 520 x 690 and centred on the screen. After a close and a reopen it is the
// same widget, at the position it was moved to, with the switch still on.
TEST_F(WelcomeWindowTest, OneFixedWindowCentredAndKeptWithItsStateAcrossShows) {
    open();
    QWidget* first = &window();
    EXPECT_EQ(first->windowTitle(), "Welcome to Tellhaven");
    EXPECT_EQ(first->size(), QSize(520, 690));
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    EXPECT_EQ(first->geometry().center(), QRect(0, 0, 1440, 900).center());

    toggle("updateChecks").click();
    first->move(100, 80);
    first->close();
    open();
    EXPECT_EQ(&window(), first);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().pos(), QPoint(100, 80));
    EXPECT_TRUE(toggle("updateChecks").isChecked());
}

TEST_F(WelcomeWindowTest, ShowsEveryTextWordForWord) {
    open();
    const QStringList all = texts();
    for (const char* text : {
             "Record in Voice Memos without the fuss.",
             "Tellhaven works alongside Apple's Voice Memos. Start and stop recordings from anywhere, name them the "
             "moment you stop, and get a nudge if you forget one is still running.",
             "Accessibility", "Lets Tellhaven press Voice Memos' buttons, the way you would.", "Microphone",
             "Draws the waveform and notices when the room goes quiet. Audio is never stored or sent anywhere.",
             "Notifications (optional)", "For “Still recording?” reminders.", "Open Tellhaven when I log in",
             "Check for updates automatically",
             "Off unless you turn it on. Tellhaven sends nothing to the internet until then.",
             "Your audio and recording names stay on your Mac. Tellhaven never records or sends them, and only "
             "saves transcripts if you turn that on."})
        EXPECT_TRUE(all.contains(text)) << text;
    // The heads-up label holds rich text with a link; rendering it through QTextDocument drops the
    // markup, so the plain words can be compared.
    auto* headsUp = window().findChild<QWidget*>("headsUp")->findChild<QLabel*>();
    QTextDocument rendered;
    rendered.setHtml(headsUp->text());
    EXPECT_EQ(rendered.toPlainText(),
              "Heads-up: an incoming FaceTime or iPhone call stops the recording in Voice Memos. How to prevent it");
}

// Which permissions the model grants, and the main button title expected then.
struct ReadyCase {
    const char* name;
    bool accessibility;
    bool microphone;
    const char* button;
};

class StartButtonTest : public WelcomeWindowTest, public ::testing::WithParamInterface<ReadyCase> {};

// Both are denied first, then granted while the window is open, so the rows and the button must
// follow the model without a reopen.
TEST_P(StartButtonTest, RowsAndTheMainButtonFollowTheModelsPermissions) {
    const ReadyCase& c = GetParam();
    model.accessibilityGranted.set(false);
    model.microphoneGranted.set(false);
    open();
    EXPECT_EQ(shown("accessibility"), "Allow…");
    EXPECT_EQ(welcome->view()->startButton().text(), "Skip for Now");

    model.accessibilityGranted.set(c.accessibility);
    model.microphoneGranted.set(c.microphone);
    EXPECT_EQ(shown("accessibility"), c.accessibility ? "Allowed" : "Allow…");
    EXPECT_EQ(shown("microphone"), c.microphone ? "Allowed" : "Allow…");
    EXPECT_EQ(welcome->view()->startButton().text(), c.button);
}

INSTANTIATE_TEST_SUITE_P(Permissions, StartButtonTest,
                         ::testing::Values(ReadyCase{"neither", false, false, "Skip for Now"},
                                           ReadyCase{"accessibility only", true, false, "Skip for Now"},
                                           ReadyCase{"microphone only", false, true, "Skip for Now"},
                                           ReadyCase{"both", true, true, "Get Started"}),
                         CaseName());

class ReturnTest : public WelcomeWindowTest, public ::testing::WithParamInterface<ReadyCase> {};

// The window is made active first, so Return reaches the focused update switch. Return then stores
// welcomeSeen and closes the window whichever title the main button has.
TEST_P(ReturnTest, ReturnStoresWelcomeSeenAndClosesWhateverTheTitle) {
    model.accessibilityGranted.set(GetParam().accessibility);
    model.microphoneGranted.set(GetParam().microphone);
    open();
    window().activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window());
    toggle("updateChecks").setFocus();
    QTest::keyClick(&toggle("updateChecks"), Qt::Key_Return);
    EXPECT_EQ(preferences.value("welcomeSeen"), QVariant(true));
    EXPECT_FALSE(window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Titles, ReturnTest,
                         ::testing::Values(ReadyCase{"skip", false, false, "Skip for Now"},
                                           ReadyCase{"get started", true, true, "Get Started"}),
                         CaseName());

// Closing the window is not the main button, so welcomeSeen stays unset.
TEST_F(WelcomeWindowTest, ClosingTheWindowLeavesWelcomeSeenUnset) {
    open();
    window().close();
    scheduler.runUntilIdle();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(preferences.value("welcomeSeen"), std::nullopt);
}

// Read 1 happens on show. At 0.9 s nothing changes; at 1.0 s read 2 shows "Allowed"; 3 s more make
// 5. Closed, the count stays at 5. The new showing reads at once (6), and 2 s later the count is
// 8; a second refresh still running would give more.
TEST_F(WelcomeWindowTest, NotificationsAreReadOnShowAndEverySecondWhileShown) {
    open();
    EXPECT_EQ(notificationPermission.reads, 1);
    EXPECT_EQ(shown("notifications"), "Allow…");

    notificationPermission.allowed = true;
    advance(0.9);
    EXPECT_EQ(shown("notifications"), "Allow…");
    advance(0.1);
    EXPECT_EQ(shown("notifications"), "Allowed");
    advance(3);
    EXPECT_EQ(notificationPermission.reads, 5);

    window().close();
    advance(5);
    EXPECT_EQ(notificationPermission.reads, 5);

    // A new showing reads at once and keeps one refresh going, not two.
    notificationPermission.allowed = false;
    open();
    EXPECT_EQ(shown("notifications"), "Allow…");
    advance(2);
    EXPECT_EQ(notificationPermission.reads, 8);
}

// The row's object name and the settings URL its allow button must open.
struct AllowCase {
    const char* name;
    const char* row;
    QString opens;
};

class AllowTest : public WelcomeWindowTest, public ::testing::WithParamInterface<AllowCase> {};

// Both permissions are denied so each allow button is on its page; the 5 s leave time for a
// delayed opening, and only the last URL opened is compared.
TEST_P(AllowTest, AllowOpensThePermissionsSettings) {
    model.accessibilityGranted.set(false);
    model.microphoneGranted.set(false);
    open();
    allowButton(GetParam().row).click();
    advance(5);
    ASSERT_FALSE(workspace.openedURLs().empty());
    EXPECT_EQ(workspace.openedURLs().back(), QUrl(GetParam().opens));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AllowTest,
    ::testing::Values(
        AllowCase{"accessibility", "accessibility",
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"},
        AllowCase{"microphone", "microphone",
                  "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone"},
        AllowCase{"notifications", "notifications",
                  "x-apple.systempreferences:com.apple.Notifications-Settings.extension"}),
    CaseName());

// With the fixture's default permission, the click still asks the notifier for authorization once
// and then opens the settings once.
TEST_F(WelcomeWindowTest, AllowingNotificationsAsksFirstEvenWhenAlreadyDecided) {
    open();
    allowButton("notifications").click();
    EXPECT_EQ(notifications.authorizationRequests, 1);
    EXPECT_EQ(workspace.openedURLs().size(), 1u);
}

// A click at the label's centre asks the model to scroll the settings to "calls" and calls the
// settings callback once; the welcome window stays open.
TEST_F(WelcomeWindowTest, HeadsUpOpensTheSettingsAtCallsAndStaysOpen) {
    open();
    auto* headsUp = window().findChild<QWidget*>("headsUp");
    QTest::mouseClick(headsUp, Qt::LeftButton, {}, headsUp->findChild<QLabel*>()->geometry().center());
    ASSERT_TRUE(model.settingsScrollRequest());
    EXPECT_EQ(model.settingsScrollRequest()->target, "calls");
    EXPECT_EQ(settingsShown, 1);
    EXPECT_TRUE(window().isVisible());
}

// The switch and the general tab share the "updateChecks" key. Clicking writes true and calls the
// updates handler once; a value written elsewhere moves the switch but leaves the handler's calls
// at one.
TEST_F(WelcomeWindowTest, UpdateSwitchSharesItsKeyWithTheGeneralTab) {
    open();
    EXPECT_FALSE(toggle("updateChecks").isChecked());
    toggle("updateChecks").click();
    EXPECT_EQ(preferences.value("updateChecks"), QVariant(true));
    EXPECT_EQ(updates.automaticChecks, std::vector<bool>{true});

    // A change made in the settings shows here, without running the handler.
    preferences.setValue("updateChecks", false);
    scheduler.runUntilIdle();
    EXPECT_FALSE(toggle("updateChecks").isChecked());
    EXPECT_EQ(updates.automaticChecks, std::vector<bool>{true});
}

// The fake refuses, so the click tries to register; the switch is then set back to the reported
// state, unchecked.
TEST_F(WelcomeWindowTest, LoginSwitchRefusedIsSetBackToWhatTheSystemReports) {
    loginItem.accepts = false;
    open();
    toggle("launchAtLogin").click();
    EXPECT_FALSE(toggle("launchAtLogin").isChecked());
    // Setting it back asks once more, and that refusal ends it.
    EXPECT_EQ(loginItem.calls, (std::vector<std::string>{"register", "unregister"}));
}

// Switched in the settings meanwhile, the login item shows as it stands when the window comes back;
// the rest of the window keeps its state.
TEST_F(WelcomeWindowTest, ShownAgainTheLoginSwitchReadsTheLoginItemAnew) {
    // Each show reads whether the login item is registered; an empty call list shows that reading
    // never registers or unregisters it.
    open();
    EXPECT_FALSE(toggle("launchAtLogin").isChecked());
    welcome->window()->close();
    loginItem.registered = true;
    open();
    EXPECT_TRUE(toggle("launchAtLogin").isChecked());
    welcome->window()->close();
    loginItem.registered = false;
    open();
    EXPECT_FALSE(toggle("launchAtLogin").isChecked());
    EXPECT_EQ(loginItem.calls, std::vector<std::string>{}) << "reading it back changed it";
}

// With a page, the text is rich and activating the link opens the page through the workspace.
// After a reset and an open without a page, the same sentence is plain text.
TEST_F(WelcomeWindowTest, TermsAreLinkedOnlyWhenThePageExists) {
    open(termsPage);
    EXPECT_EQ(terms().textFormat(), Qt::RichText);
    QTextDocument rendered;
    rendered.setHtml(terms().text());
    EXPECT_EQ(rendered.toPlainText(), "By using Tellhaven you agree to the Terms of Use.");
    EXPECT_TRUE(terms().text().contains("href=\"https://example.org/tellhaven/terms.html\">Terms of Use</a>."));
    emit terms().linkActivated(termsPage.toString());
    EXPECT_EQ(workspace.openedURLs(), std::vector<QUrl>{termsPage});

    welcome.reset();
    open(std::nullopt);
    EXPECT_EQ(terms().textFormat(), Qt::PlainText);
    EXPECT_EQ(terms().text(), "By using Tellhaven you agree to the Terms of Use.");
}

// The appearance is applied when the window is shown. A change while it is open leaves the dark
// palette (lightness under 100) until the next open() makes it light (over 150).
TEST_F(WelcomeWindowTest, LookFollowsTheAppearanceAtEachShow) {
    preferences.setValue("appearance", "dark");
    open();
    EXPECT_LT(window().palette().color(QPalette::Window).lightness(), 100);

    preferences.setValue("appearance", "light");
    scheduler.runUntilIdle();
    EXPECT_LT(window().palette().color(QPalette::Window).lightness(), 100) << "changed before the next show";
    open();
    EXPECT_GT(window().palette().color(QPalette::Window).lightness(), 150);
}

// Saves the window, light and dark, into the folder named by TELLHAVEN_PICTURES, to be looked at.
class WelcomePictures : public WelcomeWindowTest, public ::testing::WithParamInterface<const char*> {};

// Skipped unless the variable names a folder; it is created if missing, and one PNG is written per
// appearance.
TEST_P(WelcomePictures, Save) {
    const QString folder = qEnvironmentVariable("TELLHAVEN_PICTURES");
    if (folder.isEmpty()) GTEST_SKIP() << "TELLHAVEN_PICTURES is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    preferences.setValue("appearance", GetParam());
    model.accessibilityGranted.set(true);
    model.microphoneGranted.set(false);
    open();
    const QString file = QDir(folder).filePath(QString("welcome-%1.png").arg(GetParam()));
    EXPECT_TRUE(window().grab().save(file)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Looks, WelcomePictures, ::testing::Values("light", "dark"),
                         [](const auto& info) { return std::string(info.param); });

class WelcomeLookTest : public WelcomeWindowTest, public ::testing::WithParamInterface<const char*> {};

// Sets up the same state as WelcomePictures, accessibility granted and microphone not, and
// compares the grab with the reference picture named for the appearance.
TEST_P(WelcomeLookTest, LooksLikeItsPicture) {
    preferences.setValue("appearance", GetParam());
    model.accessibilityGranted.set(true);
    model.microphoneGranted.set(false);
    open();
    expectLikeReference(window().grab().toImage(), shellReference(QString("welcome-%1").arg(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Looks, WelcomeLookTest, ::testing::Values("light", "dark"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
