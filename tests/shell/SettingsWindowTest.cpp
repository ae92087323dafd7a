/*
 * Checks the settings window: it is built only on the first open, placed from a saved frame or
 * centred, reused when reopened, and steered by scroll requests that the model sends. A scroll
 * request picks a tab, scrolls after a quarter second and then clears itself. Each test drives the
 * window through the fixture's open, selectTab, tab, page, request and advance helpers, and
 * through the model and preferences it shares with the window.
 */
#include "shell/SettingsFixture.h"

#include "panels/FrameAutosave.h"
#include "shell/SettingsForm.h"

#include <QScrollBar>

namespace tellhaven {

namespace {

using SettingsWindowTest = SettingsFixture;

// Applying the appearance before any open must not build the window; only open builds it. A closed
// window is then reused with its tab and position kept.
TEST_F(SettingsWindowTest, FirstShowMakesOneCentredWindowOnGeneralThatCloseOnlyHides) {
    EXPECT_EQ(settings.window(), nullptr);
    settings.applyAppearance();
    EXPECT_EQ(settings.window(), nullptr) << "the look alone made the window";

    open();
    QWidget* window = settings.window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Tellhaven Settings");
    EXPECT_EQ(window->size(), QSize(480, 600));
    // The screen here is 1440 by 900, so a centred 480 by 600 window has its top-left at (480,
    // 150), the fallback the frame cases expect.
    EXPECT_EQ(window->geometry().center(), QRect(0, 0, 1440, 900).center());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(tab(), "general");

    selectTab(1);
    window->move(100, 120);
    window->close();
    EXPECT_FALSE(window->isVisible());
    open();
    // The same pointer shows that reopening makes no second window.
    EXPECT_EQ(settings.window(), window);
    EXPECT_EQ(tab(), "recording");
    EXPECT_EQ(window->pos(), QPoint(100, 120));
}

// One saved frame: the text stored under the window's autosave key, and the top-left the window
// should open at.
struct FrameCase {
    const char* name;
    QString saved;
    QPoint expected;
};

class SettingsFrameTest : public SettingsFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SettingsFrameTest, OpensWhereItWasLeftOrCentred) {
    // The frame is stored before the first open, since the window reads it when it is made.
    preferences.setValue(FrameAutosave::key("TellhavenSettingsWindow"), GetParam().saved);
    open();
    EXPECT_EQ(settings.window()->geometry().topLeft(), GetParam().expected);
}

// An x of 2000 lies beyond the 1440-wide screen, and "here" cannot be read as a frame; both fall
// back to the centred (480, 150).
INSTANTIATE_TEST_SUITE_P(
    Frames, SettingsFrameTest,
    ::testing::Values(FrameCase{"onAScreenThere", "200 100 480 600", {200, 100}},
                      // The screen it was saved on is gone: the window would open out of sight.
                      FrameCase{"onAScreenNowGone", "2000 100 480 600", {480, 150}},
                      FrameCase{"unreadable", "here", {480, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

// One request: whether the window is open first and on which tab index, the section named, the tab
// expected to show, and the section expected at the top.
struct ScrollCase {
    const char* name;
    bool openFirst;
    int tabBefore;
    QString target;
    QString tab;
    const char* scrolledTo;  // none: nothing scrolls
};

class SettingsScrollTest : public SettingsFixture, public ::testing::WithParamInterface<ScrollCase> {
protected:
    QScrollBar& bar(const QString& tab) { return *static_cast<SettingsForm&>(page(tab.toUtf8())).verticalScrollBar(); }
};

TEST_P(SettingsScrollTest, PicksTheTabThatScrollsAfterAQuarterSecondAndClears) {
    const ScrollCase& c = GetParam();
    if (c.openFirst) {
        open();
        selectTab(c.tabBefore);
    }
    // A fresh id on each request is what lets a repeated target count as new.
    model.settingsScrollRequest.set(AppModel::SettingsScroll{c.target, QUuid::createUuid()});
    open();
    EXPECT_EQ(tab(), c.tab);

    // At 0.2 s the request is still pending and nothing has scrolled; by 0.3 s it is cleared, so
    // the scroll falls at the quarter second.
    advance(0.2);
    EXPECT_TRUE(model.settingsScrollRequest()) << "cleared before the quarter second";
    EXPECT_EQ(bar(c.tab).value(), 0);
    advance(0.1);
    EXPECT_FALSE(model.settingsScrollRequest());
    advance(0.5);
    auto& form = static_cast<SettingsForm&>(page(c.tab.toUtf8()));
    if (!c.scrolledTo) {
        EXPECT_EQ(bar(c.tab).value(), 0);
        return;
    }
    // A section near the bottom cannot reach the top of the view, so the bar stops at its maximum
    // rather than at the section's y.
    const int expected = std::min(form.sectionWidget(c.scrolledTo)->y(), bar(c.tab).maximum());
    EXPECT_GT(expected, 0);
    EXPECT_EQ(bar(c.tab).value(), expected);

    // The same target again is a new request: it scrolls again.
    bar(c.tab).setValue(0);
    request(c.target);
    advance(1);
    EXPECT_EQ(bar(c.tab).value(), expected);
    EXPECT_FALSE(model.settingsScrollRequest());
}

// "calls" lives on the prompts tab, and "diagnostics" always opens general whatever tab was
// showing; an unknown target opens general and leaves the bar at zero.
INSTANTIATE_TEST_SUITE_P(
    Requests, SettingsScrollTest,
    ::testing::Values(ScrollCase{"callsBeforeTheFirstShow", false, 0, "calls", "prompts", "calls"},
                      ScrollCase{"diagnosticsFromPrompts", true, 2, "diagnostics", "general", "diagnostics"},
                      ScrollCase{"diagnosticsOnGeneral", true, 0, "diagnostics", "general", "diagnostics"},
                      ScrollCase{"unknownFromRecording", true, 1, "elsewhere", "general", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A request alone opens the window, on the tab that holds the target.
TEST_F(SettingsWindowTest, ARequestFromElsewhereOpensTheWindow) {
    request("calls");
    ASSERT_TRUE(settings.window());
    EXPECT_TRUE(settings.window()->isVisible());
    EXPECT_EQ(tab(), "prompts");
}

// The preference reaches the window through the scheduler, hence runUntilIdle. Dark gives a window
// colour under 0.3 lightness; auto returns to the application palette.
TEST_F(SettingsWindowTest, TheLookFollowsTheAppearancePreference) {
    open();
    const QColor system = QApplication::palette().color(QPalette::Window);
    preferences.setValue("appearance", "dark");
    scheduler.runUntilIdle();
    EXPECT_LT(settings.window()->palette().color(QPalette::Window).lightnessF(), 0.3);
    preferences.setValue("appearance", "auto");
    scheduler.runUntilIdle();
    EXPECT_EQ(settings.window()->palette().color(QPalette::Window), system);
}

}  // namespace

}  // namespace tellhaven
