/*
 * Tests the menus of the Tellhaven app. Each test builds a TellhavenApp over the fixture's
 * scheduler and preferences, either with window callbacks that log into opened or with none. It
 * reads commands() into comparable Item lists, or finds an item by title and runs its action. The
 * fixture constructor shares the model, launches the recorder and starts the model before any test
 * body runs, so every test begins from a settled idle model.
 */
#include "ModelFixture.h"

#include "app/TellhavenApp.h"

#include <QUuid>

using namespace tellhaven;

namespace {

// One menu item as a test compares it.
struct Item {
    QString title;
    QString shortcut;
    bool enabled;
    // Defaulted equality compares title, shortcut and enabled, so a vector comparison checks every
    // item and their order.
    friend bool operator==(const Item&, const Item&) = default;
    // gtest prints Items through this in failure messages, as "title [shortcut] on" or "off".
    friend void PrintTo(const Item& item, std::ostream* out) {
        *out << item.title.toStdString() << " [" << item.shortcut.toStdString() << "] "
             << (item.enabled ? "on" : "off");
    }
};

class TellhavenAppTest : public ModelFixture {
protected:
    TellhavenAppTest() {
        AppModel::setShared(&model);
        launchRecorder();
        model.start();
        // Runs queued work until nothing is left, so the tests start from the model's resting
        // state rather than mid-launch.
        scheduler.runUntilIdle();
    }

    // Copies one menu's items by position; at() throws out_of_range when the app has fewer menus
    // than index.
    std::vector<Item> menu(const TellhavenApp& app, std::size_t index) const {
        std::vector<Item> items;
        const std::vector<TellhavenApp::Menu> menus = app.commands();
        for (const TellhavenApp::MenuItem& item : menus.at(index).items)
            items.push_back({item.title, item.shortcut, item.enabled});
        return items;
    }

    // Each callback appends a tag to opened, and the link callback appends the URL as text, so
    // tests can check which windows and pages opened and in what order.
    TellhavenApp::Windows windows() {
        return {[this] { opened << "about"; }, [this] { opened << "updates"; }, [this] { opened << "welcome"; },
                [this] { opened << "settings"; }, [this](const QUrl& url) { opened << url.toString(); }};
    }

    QStringList opened;
    // Built with empty window callbacks; the items that need a window are expected to be disabled
    // in it.
    TellhavenApp withoutWindows{scheduler, preferences, {}, {}};
};

TEST_F(TellhavenAppTest, MenusItemsAndShortcutsInOrder) {
    TellhavenApp app(scheduler, preferences, {}, windows());
    std::vector<QString> titles;
    for (const TellhavenApp::Menu& m : app.commands()) titles.push_back(m.title);
    EXPECT_EQ(titles, (std::vector<QString>{"Tellhaven", "Recording", "Help"}));

    // Separators show up as items with an empty title and no shortcut that are still enabled.
    EXPECT_EQ(menu(app, 0), (std::vector<Item>{{"About Tellhaven", "", true},
                                               {"Check for Updates…", "", true},
                                               {"", "", true},
                                               {"Settings…", "Ctrl+,", true},
                                               {"", "", true},
                                               {"Quit Tellhaven", "Ctrl+Q", true}}));
    // In the idle model only Start and Show Voice Memos are enabled; Export is off in every case
    // in this file.
    EXPECT_EQ(menu(app, 1), (std::vector<Item>{{"Start Recording", "Ctrl+R", true},
                                               {"Stop Recording", "Ctrl+.", false},
                                               {"Pause Recording", "Ctrl+P", false},
                                               {"", "", true},
                                               {"Export Selected Transcript", "Shift+Ctrl+E", false},
                                               {"Show Voice Memos", "Shift+Ctrl+V", true}}));
    EXPECT_EQ(menu(app, 2), (std::vector<Item>{{"Welcome to Tellhaven", "", true},
                                               {"Diagnostics…", "", true},
                                               {"Tellhaven Help & Support", "", true},
                                               {"Privacy Policy", "", true},
                                               {"Terms of Use", "", true},
                                               {"Leave a Tip…", "", true}}));
}

TEST_F(TellhavenAppTest, ItemsWhoseWindowsDoNotExistAreDisabled) {
    for (std::size_t index : {0u, 2u}) {
        for (const Item& item : menu(withoutWindows, index)) {
            if (item.title.isEmpty()) continue;
            // Separators are skipped because they stay enabled; Quit is the one item expected to
            // work without windows.
            EXPECT_EQ(item.enabled, item.title == "Quit Tellhaven") << item.title.toStdString();
        }
    }
}

enum class Moment { idle, starting, recording, paused, naming };

// The expected enabled state of Start, Stop and the pause item, plus the pause item's title, at
// one Moment.
struct RecordingMenuCase {
    const char* name;
    Moment moment;
    bool start, stop, pause;
    const char* pauseTitle;
};

class RecordingMenuTest : public TellhavenAppTest, public ::testing::WithParamInterface<RecordingMenuCase> {
protected:
    void reach(Moment moment) {
        if (moment == Moment::idle) return;
        // Returns without running the scheduler, so the model is still starting when the menu is
        // read.
        if (moment == Moment::starting) {
            model.startRecording();
            return;
        }
        startThroughModel();
        if (moment == Moment::paused) {
            recorder.pause();
            // One tick lets the model see the recorder's pause.
            runTicks(1);
        }
        if (moment == Moment::naming) {
            recorder.done();
            ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));
        }
    }
};

TEST_P(RecordingMenuTest, FollowsThePhase) {
    const RecordingMenuCase& c = GetParam();
    reach(c.moment);

    // The pause item keeps Ctrl+P while its title switches between Pause and Resume.
    EXPECT_EQ(menu(withoutWindows, 1), (std::vector<Item>{{"Start Recording", "Ctrl+R", c.start},
                                                          {"Stop Recording", "Ctrl+.", c.stop},
                                                          {c.pauseTitle, "Ctrl+P", c.pause},
                                                          {"", "", true},
                                                          {"Export Selected Transcript", "Shift+Ctrl+E", false},
                                                          {"Show Voice Memos", "Shift+Ctrl+V", true}}));
}

INSTANTIATE_TEST_SUITE_P(
    App, RecordingMenuTest,
    ::testing::Values(RecordingMenuCase{"idle", Moment::idle, true, false, false, "Pause Recording"},
                      RecordingMenuCase{"starting", Moment::starting, false, false, false, "Pause Recording"},
                      RecordingMenuCase{"recording", Moment::recording, false, true, true, "Pause Recording"},
                      RecordingMenuCase{"paused", Moment::paused, false, true, true, "Resume Recording"},
                      RecordingMenuCase{"naming", Moment::naming, true, false, false, "Pause Recording"}),
    CaseName());

TEST_F(TellhavenAppTest, ChangesOfTheStateTheMenusReadAreTold) {
    int told = 0;
    Subscription observation = withoutWindows.observeCommands([&] { ++told; });
    startThroughModel();
    // Starting should notify at least twice, once for isStarting and once for the phase change.
    EXPECT_GE(told, 2) << "isStarting and the phase";
    const int before = told;
    recorder.pause();
    runTicks(1);
    EXPECT_GT(told, before) << "isPaused";
    // After reset, the resume below must bring no more calls, which shows the subscription has
    // ended.
    observation.reset();
    const int after = told;
    recorder.resume();
    runTicks(1);
    EXPECT_EQ(told, after);
}

// The item with `title` in `menu`, as the commands give it now.
const TellhavenApp::MenuItem& item(const std::vector<TellhavenApp::Menu>& menus, const QString& title) {
    // Searches every menu in order and returns the first item whose title matches; a missing title
    // throws out_of_range, which fails the test.
    for (const TellhavenApp::Menu& menu : menus)
        for (const TellhavenApp::MenuItem& entry : menu.items)
            if (entry.title == title) return entry;
    throw std::out_of_range(title.toStdString());
}

TEST_F(TellhavenAppTest, TheRecordingCommandsDriveTheModel) {
    // The commands are fetched again before each action so that enabled state and actions match
    // the current phase.
    item(withoutWindows.commands(), "Start Recording").action();
    scheduler.runUntilIdle();
    ASSERT_TRUE(phase().recording());

    item(withoutWindows.commands(), "Pause Recording").action();
    advance(2);
    EXPECT_TRUE(model.isPaused());

    item(withoutWindows.commands(), "Stop Recording").action();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));

    // Show Voice Memos must add exactly one open call to the workspace, and that call asks for
    // activation.
    const std::size_t opens = workspace.openCalls().size();
    item(withoutWindows.commands(), "Show Voice Memos").action();
    ASSERT_EQ(workspace.openCalls().size(), opens + 1);
    EXPECT_TRUE(workspace.openCalls().back().activates);
}

TEST_F(TellhavenAppTest, EachLinkOpensItsPageOfTheSite) {
    TellhavenApp app(scheduler, preferences, {}, windows());
    // Clicked in this order, so opened must list the pages in the same order.
    for (const char* title : {"Tellhaven Help & Support", "Privacy Policy", "Terms of Use", "Leave a Tip…"})
        item(app.commands(), title).action();
    EXPECT_EQ(opened, (QStringList{"https://ardenwick.com/tellhaven/support.html",
                                   "https://ardenwick.com/tellhaven/privacy.html",
                                   "https://ardenwick.com/tellhaven/terms.html",
                                   "https://ardenwick.com/tellhaven/tip"}));
}

TEST_F(TellhavenAppTest, DiagnosticsScrollsTheSettingsEveryTime) {
    TellhavenApp app(scheduler, preferences, {}, windows());
    std::vector<QUuid> tokens;
    // Choosing Diagnostics twice must open Settings both times with a fresh scroll request;
    // different tokens let the same target scroll again.
    for (int choice = 0; choice < 2; ++choice) {
        item(app.commands(), "Diagnostics…").action();
        ASSERT_TRUE(model.settingsScrollRequest());
        EXPECT_EQ(model.settingsScrollRequest()->target, "diagnostics");
        tokens.push_back(model.settingsScrollRequest()->token);
    }
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_EQ(opened, (QStringList{"settings", "settings"}));
}

}  // namespace
