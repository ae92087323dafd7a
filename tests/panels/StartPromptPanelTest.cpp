/*
 * Tests the floating prompt card that StartPromptPanel shows. It covers the card's place and
 * window flags, plain-text labels, the thirty-second auto-hide, replacement by a newer card, what
 * its buttons and "Not now" menu call, the appearance preference, the cut shape used without
 * compositing, and how StartPromptView::limitedLines wraps text. The fixture logs each handler
 * call together with the card's state at that moment, so tests can check that the card was taken
 * away before the handler ran. Time comes from a virtual scheduler, so timeouts are stepped
 * exactly, and pending deletions are flushed by hand to see when the card is destroyed.
 */
#include "FakeCompositing.h"
#include "app/Prefs.h"
#include "panels/PanelFont.h"
#include "panels/StartPromptPanel.h"
#include "panels/StartPromptView.h"
#include "support/CaseName.h"
#include "support/FakeDesktopWindows.h"
#include "support/MemoryPreferences.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Prompt = StartPromptController::Prompt;

// Most tests use this prompt: it has a never option and no neverTitle, so the menu names the
// application.
Prompt callOffer() {
    return {"mic.fill", "Zoom is using your microphone", "Record this call with Voice Memos? Get everyone's OK first.",
            StartPromptController::Never{"us.zoom.xos", "Zoom"}, "Record", std::nullopt};
}

class StartPromptPanelTest : public ::testing::Test {
public:
    // Runs before any test shows a card or reads the appearance preference.
    StartPromptPanelTest() { Prefs::registerDefaults(preferences); }

    // What the card's handlers saw, in order.
    QStringList calls;
    std::function<void()> onRecord() {
        // Each handler logs its name plus whileCard()'s suffix, so the expected log "record" also
        // proves the card's state when it ran.
        return [this] { calls << "record" + whileCard(); };
    }
    std::function<void(const QString&)> onNever() {
        return [this](const QString& identifier) { calls << "never " + identifier + whileCard(); };
    }
    // The state of the card a handler runs with: gone from the screen, not yet deleted.
    QString whileCard() const {
        // The checks run in this order. An empty suffix means the panel has let go of the card and
        // hidden it, but the card is not yet deleted.
        if (panel.card()) return " while the card was still up";
        if (lastCard && lastCard->isVisible()) return " while the card was still visible";
        if (!lastCard) return " after the card was deleted";
        return "";
    }

    void show(const Prompt& prompt) {
        panel.show(prompt, onRecord(), onNever());
        lastCard = panel.card();
        // ASSERT inside a void helper returns from show() only; the test body goes on unless it
        // checks.
        ASSERT_TRUE(lastCard);
    }
    template <class T>
    T& child(const char* name) {
        // A missing child throws, so the test fails instead of dereferencing null.
        auto* found = lastCard->findChild<T*>(name);
        if (!found) throw std::runtime_error(std::string("no ") + name);
        return *found;
    }
    QStringList menuItems() {
        QStringList titles;
        for (QAction* action : child<QToolButton>("notNow").menu()->actions()) titles << action->text();
        return titles;
    }
    // A label's text as read, its lines joined.
    QString shownText(const char* label) { return child<QLabel>(label).text().replace('\n', ' '); }
    // Item 0 is "Not now"; item 1 is the never item when the prompt has one.
    QAction& menuItem(int i) { return *child<QToolButton>("notNow").menu()->actions().at(i); }
    // Runs pending deleteLater deletions at once; without this the card stays alive until an event
    // loop runs.
    static void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    VirtualScheduler scheduler;
    MemoryPreferences preferences{scheduler.main()};
    FakeDesktopWindows desktop;
    FakeCompositing compositing;
    // Declared after the scheduler, preferences and fakes it uses, so they are built before it and
    // destroyed after it.
    StartPromptPanel panel{scheduler, preferences, desktop, compositing};
    // The QPointer becomes null when the card is deleted, which is how tests detect deletion.
    QPointer<StartPromptView> lastCard;
};

TEST_F(StartPromptPanelTest, TheCardFloatsAtTheTopCentreWithoutTakingTheKeyboard) {
    show(callOffer());
    StartPromptView& card = *lastCard;
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.width(), 440);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The card is centred on the available area: half its 440 width is 220. It sits 20 px below
    // the area's top.
    EXPECT_EQ(card.x(), area.x() + area.width() / 2 - 220);
    EXPECT_EQ(card.y(), area.y() + 20);
    const Qt::WindowFlags flags = card.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // With these flags and the attribute below, showing the card never takes the keyboard focus.
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(card.windowType(), Qt::Tool);
    EXPECT_TRUE(card.testAttribute(Qt::WA_ShowWithoutActivating));
    ASSERT_EQ(desktop.onAllDesktops.size(), 1u);
    EXPECT_EQ(desktop.onAllDesktops[0], &card);

    EXPECT_EQ(shownText("title"), "Zoom is using your microphone");
    EXPECT_EQ(shownText("message"), "Record this call with Voice Memos? Get everyone's OK first.");
    EXPECT_EQ(child<QPushButton>("action").text(), "Record");
    EXPECT_EQ(child<QToolButton>("notNow").text(), "Not now");
    EXPECT_EQ(calls, QStringList{});
}

TEST_F(StartPromptPanelTest, NamesAndTitlesAreShownAsTheyAre) {
    Prompt prompt = callOffer();
    prompt.title = "<b>Board</b> &amp; <img src=x> review";
    show(prompt);
    // Plain text keeps markup in a title from being rendered, so it shows character for character.
    EXPECT_EQ(child<QLabel>("title").textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>("message").textFormat(), Qt::PlainText);
    EXPECT_EQ(shownText("title"), "<b>Board</b> &amp; <img src=x> review");
}

TEST_F(StartPromptPanelTest, ACardLeftAloneGoesAfterThirtySeconds) {
    show(callOffer());
    // At 29.99 s the card is still up; the next 0.01 s reaches the thirty seconds.
    scheduler.advanceBy(seconds(29.99));
    EXPECT_TRUE(lastCard->isVisible());
    scheduler.advanceBy(seconds(0.01));
    EXPECT_FALSE(panel.card());
    EXPECT_FALSE(lastCard->isVisible());
    // Timing out hides the card at once, but it is only deleted once the posted deletion runs.
    deleteLaterNow();
    EXPECT_FALSE(lastCard) << "the card was kept";
    EXPECT_EQ(calls, QStringList{});
}

TEST_F(StartPromptPanelTest, ANewCardReplacesTheOneShownWithItsOwnThirtySeconds) {
    show(callOffer());
    QPointer<StartPromptView> first = lastCard;
    scheduler.advanceBy(seconds(20));
    Prompt meeting{"calendar", "Design review", "This meeting is starting.", std::nullopt, "Record", std::nullopt};
    show(meeting);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(shownText("title"), "Design review");

    // The first card's thirty seconds end here, at 35 s. The new card stays, so the first timer
    // was cancelled.
    scheduler.advanceBy(seconds(15));  // the first card's time is up
    ASSERT_EQ(panel.card(), lastCard);
    EXPECT_TRUE(lastCard->isVisible());
    // Thirty seconds after the second card was shown, it goes.
    scheduler.advanceBy(seconds(15));
    EXPECT_FALSE(panel.card());

    panel.hide();  // harmless with nothing shown
    EXPECT_FALSE(panel.card());
}

struct ButtonCase {
    const char* name;
    std::function<void(StartPromptPanelTest&)> use;
    QStringList calls;
};

class StartPromptButtonTest : public StartPromptPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StartPromptButtonTest, EveryButtonTakesTheCardAwayBeforeItsHandler) {
    show(callOffer());
    GetParam().use(*this);
    // The suffix is empty, so each handler ran with the card hidden but not yet deleted.
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_FALSE(panel.card());
    deleteLaterNow();
    EXPECT_FALSE(lastCard);

    // Its auto-hide went with it: a later card keeps its whole time.
    scheduler.advanceBy(seconds(10));
    show(callOffer());
    scheduler.advanceBy(seconds(25));
    EXPECT_TRUE(panel.card());
}

// "Not now", both as a button and as a menu item, takes the card away without calling any handler.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPromptButtonTest,
    ::testing::Values(
        ButtonCase{"the action button",
                   [](StartPromptPanelTest& t) { QTest::mouseClick(&t.child<QPushButton>("action"), Qt::LeftButton); },
                   {"record"}},
        ButtonCase{"Return", [](StartPromptPanelTest& t) { QTest::keyClick(t.lastCard.data(), Qt::Key_Return); },
                   {"record"}},
        ButtonCase{"Not now", [](StartPromptPanelTest& t) { t.child<QToolButton>("notNow").click(); }, {}},
        ButtonCase{"Not now in the menu", [](StartPromptPanelTest& t) { t.menuItem(0).trigger(); }, {}},
        ButtonCase{"the never item", [](StartPromptPanelTest& t) { t.menuItem(1).trigger(); },
                   {"never us.zoom.xos"}}),
    CaseName());

struct MenuCase {
    const char* name;
    std::optional<StartPromptController::Never> never;
    std::optional<QString> neverTitle;
    QStringList items;
};

class StartPromptMenuTest : public StartPromptPanelTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(StartPromptMenuTest, TheNotNowMenu) {
    Prompt prompt = callOffer();
    prompt.never = GetParam().never;
    prompt.neverTitle = GetParam().neverTitle;
    show(prompt);
    EXPECT_EQ(menuItems(), GetParam().items);
}

// Without neverTitle the item is built from the application name; with neverTitle that title is
// used instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartPromptMenuTest,
    ::testing::Values(MenuCase{"without never", std::nullopt, std::nullopt, {"Not now"}},
                      MenuCase{"named after the application", StartPromptController::Never{"us.zoom.xos", "Zoom"},
                               std::nullopt, {"Not now", "Never for Zoom"}},
                      MenuCase{"with its own title", StartPromptController::Never{"tip", ""}, "Don't ask again",
                               {"Not now", "Don't ask again"}}),
    CaseName());

TEST_F(StartPromptPanelTest, TheAppearanceComesFromThePreference) {
    auto lightness = [&](const char* appearance) {
        preferences.setValue("appearance", appearance);
        show(callOffer());
        const QImage picture = lastCard->grab().toImage();
        // Samples a pixel 4 px down at the centre, inside the card's background.
        return picture.pixelColor(picture.width() / 2, 4).lightnessF();
    };
    EXPECT_LT(lightness("dark"), 0.3);
    EXPECT_GT(lightness("light"), 0.8);
}

TEST_F(StartPromptPanelTest, WithoutCompositingTheCardIsCutToItsRoundedShape) {
    show(callOffer());
    // With compositing active the card has no mask, so its own translucent corners do the
    // rounding.
    EXPECT_TRUE(lastCard->mask().isEmpty());

    compositing.active = false;
    show(callOffer());
    const QRegion shape = lastCard->mask();
    // (1,1) lies in the rounded corner and is cut away, while (20,1) along the top edge stays.
    EXPECT_FALSE(shape.contains(QPoint(1, 1))) << "a corner shows";
    EXPECT_TRUE(shape.contains(QPoint(20, 1)));
    EXPECT_TRUE(shape.contains(lastCard->rect().center()));
}

struct LinesCase {
    const char* name;
    QString text;
    QStringList lines;
    bool cut;  // the last line ends in an ellipsis
};

class LimitedLinesTest : public ::testing::TestWithParam<LinesCase> {};

// 32 "m"s wide: a word of 10 "m"s fits three times on a line.
TEST_P(LimitedLinesTest, AtMostTwoLines) {
    const QFont font = panelFont(13);
    // The width of 32 "m"s holds three 10-"m" words plus their two spaces (30 "m"s and two
    // spaces), but not four.
    const int width = QFontMetrics(font).horizontalAdvance(QString(32, 'm'));
    QStringList lines = StartPromptView::limitedLines(GetParam().text, font, width, 2).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    // Whether cut or not, the last line must fit within the width.
    EXPECT_EQ(lines.last().endsWith(u'…'), GetParam().cut) << lines.last().toStdString();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(lines.last()), width);
    // How much of the last line is cut depends on the font: only its beginning is fixed.
    if (GetParam().cut) lines.last().truncate(GetParam().lines.last().size());
    EXPECT_EQ(lines, GetParam().lines);
}

const QString word(10, 'm');

// Nine words fill line one with three words; the second line then runs out of room and is cut.
// Line breaks after the second line are joined onto it with spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitedLinesTest,
    ::testing::Values(LinesCase{"one line", word, {word}, false},
                      LinesCase{"two lines", QStringList(4, word).join(' '), {QStringList(3, word).join(' '), word}, false},
                      LinesCase{"more than two", QStringList(9, word).join(' '),
                                {QStringList(3, word).join(' '), word + ' ' + word}, true},
                      LinesCase{"a line break", word + "\n" + word, {word, word}, false},
                      LinesCase{"line breaks past the second line", word + "\n" + word + "\n" + word,
                                {word, word + ' ' + word}, false}),
    CaseName());

}  // namespace
