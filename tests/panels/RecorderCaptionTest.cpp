/*
 * Tests RecorderCaption at two levels. contentFor, a mapping from a State to the Content shown, is
 * checked against a priority table. The widget, placed in a ViewFixture window, is checked for the
 * words it shows, its ticking clock, its clickable alert, its buttons, its line colours in light
 * and dark, and where a notice wraps. Given builds a State by returning a changed copy from each
 * modifier, so shared bases such as naming and recording serve many rows without one row's changes
 * leaking into the next. The view tests reset the model before each case because one fixture
 * instance serves a whole loop.
 */
#include "panels/RecorderCaption.h"

#include "ViewFixture.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace tellhaven {

// Names the caption in failure messages.
void PrintTo(const RecorderCaption::Content& content, std::ostream* out) {
    *out << "kind " << int(content.kind) << " \"" << content.text.toStdString() << '"';
    if (content.line) *out << " over \"" << content.line->text.toStdString() << '"';
}

}  // namespace tellhaven

using namespace tellhaven;

namespace {

using Phase = AppModel::Phase;
using Status = AppModel::NamingStatus;
using Hover = RecorderWindowView::Hover;
using State = RecorderCaption::State;
using Content = RecorderCaption::Content;
using Kind = Content::Kind;
using Line = RecorderCaption::Line;
using Style = Line::Style;
using Tone = Line::Tone;

// Fixed times keep the expected Content comparable. deadline is 600 seconds, ten minutes, after
// since, and the autoStop row expects it carried through unchanged.
const QDateTime since = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
const QDateTime deadline = since.addSecs(600);

// A caption's state, built up one fact at a time.
struct Given {
    State state;

    static Given in(Phase phase) {
        Given given;
        given.state.phase = std::move(phase);
        return given;
    }
    // The 83 matches the "01:23" that clockOver expects, since 83 seconds is one minute 23.
    static Given naming() { return in(Phase::naming("Memo", 83)); }
    static Given recording() { return in(Phase::recording("Memo", since)); }
    static Given idle() { return in(Phase::idle()); }

    // Every modifier goes through with, so calling one on a const base such as naming leaves that
    // base as it was for the next row.
    Given status(Status s) const { return with([&](State& x) { x.namingStatus = s; }); }
    Given callHint() const { return with([](State& x) { x.callHint = true; }); }
    Given armed() const { return with([](State& x) { x.confirmingDelete = true; }); }
    Given hovering(Hover h) const { return with([&](State& x) { x.hovered = h; }); }
    Given withoutAccessibility() const { return with([](State& x) { x.accessibilityGranted = false; }); }
    Given alert(AppModel::RecordingAlert a) const { return with([&](State& x) { x.alert = a; }); }
    Given notice(QString n) const { return with([&](State& x) { x.notice = n; }); }
    Given starting() const { return with([](State& x) { x.isStarting = true; }); }
    Given paused() const { return with([](State& x) { x.isPaused = true; }); }
    // listening defaults to true, so a plain quietFor describes silence that is heard. Passing
    // false gives the row where nobody listens and no quiet line shows.
    Given quietFor(double seconds, bool listening = true) const {
        return with([&](State& x) {
            x.silentFor = seconds;
            x.listening = listening;
        });
    }
    Given silenceLimit(double seconds) const { return with([&](State& x) { x.silenceLimit = seconds; }); }

    // Copies the whole Given, applies the change to the copy's state and returns the copy. F must
    // accept a State&.
    template <class F>
    Given with(F change) const {
        Given copy = *this;
        change(copy.state);
        return copy;
    }
};

struct CaptionCase {
    const char* name;
    Given given;
    Content expected;
};

// The trailing {} leaves the last member empty; the autoStop row is the one that fills it, with
// deadline. clockOver always carries the naming clock's "01:23".
Content clockOver(std::optional<Line> line) { return {Kind::namingClock, "01:23", std::move(line), {}}; }
Content recordingOver(std::optional<Line> line) { return {Kind::recording, {}, std::move(line), {}}; }
Content only(Kind kind, QString text = {}) { return {kind, std::move(text), {}, {}}; }

// The quiet rows fix the default threshold. 15.9 seconds shows "Quiet for 15s", cut to whole
// seconds, while 14.99 shows nothing. A user limit of 30 hides 20 seconds, and pausing outranks
// being quiet.
TEST(RecorderCaption, ShowsTheFirstRowThatApplies) {
    const Line armed{"CLICK AGAIN TO DELETE", Style::hint, Tone::deleteRed};
    const Line paused{"PAUSED", Style::hint, Tone::warmYellow};
    // The countdown brings its deadline into Content and replaces both the elapsed time and a
    // notice. The reminder shows its own text.
    const AppModel::RecordingAlert countdown{AppModel::RecordingAlert::AutoStop{deadline}};
    const AppModel::RecordingAlert reminder{AppModel::RecordingAlert::StillRecording{"It's been 30 minutes", true}};
    const Given naming = Given::naming();
    const Given recording = Given::recording();
    const Given idle = Given::idle();
    // clang-format off
    const CaptionCase cases[] = {
        {"a failed naming wins over the call hint", naming.status(Status::failed("Rename didn't work")).callHint(),
         only(Kind::namingFailed, "Rename didn't work")},
        {"the call hint", naming.callHint(), only(Kind::callHint)},
        {"a hovered button replaces the call hint", naming.callHint().hovering(Hover::skip),
         clockOver(Line{"SKIP RENAMING", Style::hint, Tone::warmYellow})},
        {"an armed delete replaces the call hint", naming.callHint().armed(), clockOver(armed)},
        {"a running save replaces the call hint", naming.callHint().status(Status::saving()), clockOver({})},
        {"an armed delete wins over a hovered skip", naming.armed().hovering(Hover::skip), clockOver(armed)},
        {"the hovered delete", naming.hovering(Hover::delete_),
         clockOver(Line{"DELETE RECORDING", Style::hint, Tone::deleteRed})},
        {"naming without Accessibility still shows its clock", naming.withoutAccessibility(), clockOver({})},
        {"the Accessibility prompt replaces a notice", idle.withoutAccessibility().notice("Voice Memos isn't responding"),
         only(Kind::accessibilityPrompt)},
        {"the Accessibility prompt replaces the recording caption", recording.withoutAccessibility(),
         only(Kind::accessibilityPrompt)},
        {"recording", recording, recordingOver({})},
        {"paused", recording.paused(), recordingOver(paused)},
        {"a hovered pause button while paused", recording.paused().hovering(Hover::pause),
         recordingOver(Line{"RESUME RECORDING", Style::hint, Tone::warmYellow})},
        {"a notice replaces paused and the quiet time",
         recording.paused().hovering(Hover::pause).quietFor(30).notice("Couldn't pause"),
         recordingOver(Line{"Couldn't pause", Style::notice, Tone::orange})},
        {"quiet for whole seconds", recording.quietFor(15.9),
         recordingOver(Line{"Quiet for 15s", Style::quiet, Tone::warmYellow})},
        {"quiet, but not yet for the limit", recording.quietFor(14.99), recordingOver({})},
        {"quiet by a limit of the user's", recording.quietFor(20).silenceLimit(30), recordingOver({})},
        {"silence that nobody listens to", recording.quietFor(100, false), recordingOver({})},
        {"paused wins over quiet", recording.paused().quietFor(20), recordingOver(paused)},
        {"the countdown replaces the elapsed time and a notice", recording.alert(countdown).notice("x"),
         {Kind::autoStop, {}, {}, deadline}},
        {"the reminder", recording.alert(reminder), only(Kind::stillRecording, "It's been 30 minutes")},
        {"a notice while starting", idle.notice("Couldn't start").starting(), only(Kind::notice, "Couldn't start")},
        {"starting", idle.starting(), only(Kind::starting)},
        {"idle", idle, only(Kind::tapToStart)},
    };
    // clang-format on
    for (const auto& c : cases) {
        // contentFor takes the recording flag separately, so it is derived here from the phase to
        // keep every row consistent.
        const bool isRecording = c.given.state.phase.recording() != nullptr;
        EXPECT_EQ(RecorderCaption::contentFor(c.given.state, isRecording), c.expected) << c.name;
    }
}

// Gives the caption's view tests ViewFixture's model, meter, scheduler and window.
class RecorderCaptionView : public ViewFixture {};

TEST_F(RecorderCaptionView, ShowsEachCaptionsWords) {
    struct Shown {
        const char* name;
        std::function<void(RecorderCaptionView&)> enter;
        QStringList texts;
    };
    // Each case changes only what it needs on top of the idle baseline that the loop restores.
    const Shown cases[] = {
        {"idle", [](auto&) {}, {"Tap to start recording"}},
        {"starting", [](auto& t) { t.model.isStarting.set(true); }, {"Starting…"}},
        {"no Accessibility",
         [](auto& t) { t.model.accessibilityGranted.set(false); },
         {"Tellhaven needs Accessibility access to control Voice Memos."}},
        {"call hint",
         [](auto& t) {
             t.beginNaming();
             t.model.callHint.set(true);
         },
         {"A call may have stopped this", "How to prevent it"}},
        {"failed naming",
         [](auto& t) {
             t.beginNaming();
             t.model.namingStatus.set(Status::failed("Couldn't find it in Voice Memos"));
         },
         {"Couldn't find it in Voice Memos"}},
        {"quiet",
         [](auto& t) {
             t.beginRecording();
             // Silence reaches the caption through the meter, not through the model. The caption
             // then shows both the elapsed "00:00" and the whole-second quiet time.
             t.meter.isListening.set(true);
             t.meter.silentFor.set(15.9);
         },
         {"00:00", "Quiet for 15s"}},
        {"countdown",
         [](auto& t) {
             t.beginRecording();
             // A countdown 30 seconds ahead shows its fixed wording instead of the elapsed time.
             t.model.alert.set(
                 AppModel::RecordingAlert{AppModel::RecordingAlert::AutoStop{t.scheduler.wallNow().addSecs(30)}});
         },
         {"It's been quiet for a while"}},
        {"reminder",
         [](auto& t) {
             t.beginRecording();
             t.model.alert.set(
                 AppModel::RecordingAlert{AppModel::RecordingAlert::StillRecording{"You've been quiet", true}});
         },
         {"You've been quiet"}},
    };
    for (const auto& c : cases) {
        // One fixture serves every case, so each model value that some case sets is put back
        // first. Otherwise a call hint or an alert would carry into later cases.
        model.phase.set(Phase::idle());
        model.isStarting.set(false);
        model.accessibilityGranted.set(true);
        model.callHint.set(false);
        model.namingStatus.set(Status::editing());
        model.alert.set(std::nullopt);
        c.enter(*this);
        EXPECT_EQ(captionTexts(), c.texts) << c.name;
    }
}

TEST_F(RecorderCaptionView, TheElapsedTimeTicksEverySecondFromWhenTheCaptionWasBuilt) {
    // Building the caption 0.4 seconds in shows that the tick is timed from the build, not from
    // the scheduler's start. 0.99 seconds after the build it still reads 00:00, and at 1.0 it
    // reads 00:01.
    advance(0.4);
    beginRecording();
    advance(0.59);
    EXPECT_EQ(captionTexts(), QStringList{"00:00"});
    advance(0.41);
    EXPECT_EQ(captionTexts(), QStringList{"00:01"}) << "redrawn one second after it was built";
    // An hour on, told by the wall clock: the next redraw shows it.
    scheduler.shiftWallClock(seconds(3598));
    // The one second already shown, plus 3598 shifted on the wall clock, plus this second, makes
    // 3600, which reads 1:00:00.
    advance(1);
    EXPECT_EQ(captionTexts(), QStringList{"1:00:00"});
}

TEST_F(RecorderCaptionView, AClickAnywhereOnAnAlertKeepsRecording) {
    beginRecording();
    model.alert.set(AppModel::RecordingAlert{AppModel::RecordingAlert::AutoStop{scheduler.wallNow().addSecs(30)}});
    // The area is found by its tool tip among the caption's shown children, so no widget name is
    // relied on.
    QWidget* area = nullptr;
    for (QWidget* widget : child<RecorderCaption>("caption").findChildren<QWidget*>())
        if (shows(*widget) && widget->toolTip() == "Click to keep recording") area = widget;
    ASSERT_NE(area, nullptr);
    // On its text, through the window, as a user clicks.
    QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, area->mapTo(&view, area->rect().center()));
    // The click clears the alert, and the caption falls back to the elapsed time.
    EXPECT_FALSE(model.alert());
    EXPECT_EQ(captionTexts(), QStringList{"00:00"});
}

TEST_F(RecorderCaptionView, TheButtonsOfTheCaptionAct) {
    beginNaming();
    model.callHint.set(true);
    // findChild returns the first button under the caption. With the call hint up, clicking it
    // asks settings to scroll to "calls".
    auto* hint = child<RecorderCaption>("caption").findChild<QAbstractButton*>();
    ASSERT_NE(hint, nullptr);
    QTest::mouseClick(hint, Qt::LeftButton);
    ASSERT_TRUE(model.settingsScrollRequest());
    EXPECT_EQ(model.settingsScrollRequest()->target, "calls");
    // Each request carries a new token, so a repeated click for the same target still counts as
    // new.
    const QUuid first = model.settingsScrollRequest()->token;
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_NE(model.settingsScrollRequest()->token, first) << "a second request counts too";

    model.phase.set(Phase::idle());
    model.accessibilityGranted.set(false);
    QAbstractButton* allow = nullptr;
    // Hidden buttons remain children, so only a shown one is taken, and the last shown one found
    // wins.
    for (auto* button : child<RecorderCaption>("caption").findChildren<QAbstractButton*>())
        if (shows(*button)) allow = button;
    ASSERT_NE(allow, nullptr);
    EXPECT_EQ(allow->text(), "Allow…");
    QTest::mouseClick(allow, Qt::LeftButton);
    ASSERT_EQ(workspace.openedURLs().size(), 1u);
    // The click goes through the fake workspace, which records exactly one opened URL.
    EXPECT_TRUE(workspace.openedURLs().front().toString().endsWith("Privacy_Accessibility"));
}

// Each line of the caption is drawn in its own colour, light and dark: its most strongly inked
// pixel, against the panel behind it, is that colour.
class RecorderCaptionColours : public RecorderCaptionView, public ::testing::WithParamInterface<Theme::Appearance> {
protected:
    void SetUp() override {
        // The appearance preference is set per parameter before settle and before any drawing that
        // the tests grab.
        preferences.setValue("appearance", GetParam() == Theme::Appearance::dark ? "dark" : "light");
        settle();
    }

    // When no shown label matches, this fails the test but still returns the caption's first
    // label, so callers always get a reference.
    QLabel& shownLabel(const QString& text) {
        for (QLabel* label : child<RecorderCaption>("caption").findChildren<QLabel*>())
            if (shows(*label) && label->text() == text) return *label;
        ADD_FAILURE() << "no " << text.toStdString();
        return *child<RecorderCaption>("caption").findChild<QLabel*>();
    }

    // The opacity at which the most strongly inked pixel of `label` shows `drawn` over the panel
    // at the label's left end, where its centred text is not; none when that ink is another
    // colour. Channels where the colour and the panel are close say nothing and are left out.
    std::optional<double> inkOpacity(QLabel& label, const Theme::Color& drawn) {
        // The whole window is grabbed and converted to ARGB32 so that pixelColor reads each
        // channel directly.
        const QImage picture = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect area(label.mapTo(&view, QPoint(0, 0)), label.size());
        // The pixel one in from the left edge at mid height stands for the panel, because centred
        // text leaves that spot bare.
        const QColor panel = picture.pixelColor(area.left() + 1, area.center().y());
        auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        // The pixel farthest from the panel by summed channel difference is the ink. Starting from
        // the panel means a blank label leaves the ink equal to the panel.
        QColor ink = panel;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (distance(picture.pixelColor(x, y), panel) > distance(ink, panel)) ink = picture.pixelColor(x, y);
        const QColor colour = drawn.resolved(GetParam());
        std::vector<double> opacities;
        // Per channel, the ink's offset from the panel divided by the colour's offset is the
        // opacity. For example, panel red 40, colour red 240 and ink red 210 give 170 / 200 =
        // 0.85. Channels whose span is 40 or less are skipped.
        for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
            const int span = (colour.*channel)() - (panel.*channel)();
            if (std::abs(span) > 40) opacities.push_back(double((ink.*channel)() - (panel.*channel)()) / span);
        }
        const auto [low, high] = std::minmax_element(opacities.begin(), opacities.end());
        // The channels must agree within 0.08, otherwise the ink is some other colour. With no
        // usable channel there is no answer. The midpoint of the lowest and highest opacity is
        // returned.
        if (opacities.empty() || *high - *low > 0.08) return std::nullopt;
        return (*low + *high) / 2;
    }
};

// The second line is drawn at 0.85, where its underline crosses a letter twice as much.
TEST_P(RecorderCaptionColours, TheCallHintIsWarmYellow) {
    beginNaming();
    model.callHint.set(true);
    // The first line must be warm yellow within 0.06 of full opacity. The second must lie between
    // 0.8 and 0.99.
    const auto first = inkOpacity(shownLabel("A call may have stopped this"), Theme::warmYellow);
    ASSERT_TRUE(first) << "not warm yellow";
    EXPECT_NEAR(*first, 1, 0.06);
    const auto second = inkOpacity(shownLabel("How to prevent it"), Theme::warmYellow);
    ASSERT_TRUE(second) << "not warm yellow";
    EXPECT_GT(*second, 0.8);
    EXPECT_LT(*second, 0.99);
}

// The name generator gives each instance a readable light or dark suffix.
INSTANTIATE_TEST_SUITE_P(Appearances, RecorderCaptionColours,
                         ::testing::Values(Theme::Appearance::light, Theme::Appearance::dark),
                         [](const auto& info) { return info.param == Theme::Appearance::dark ? "dark" : "light"; });

// A notice wraps only where the panel's width runs out.
TEST_F(RecorderCaptionView, ANoticeBreaksOnlyWhereItMust) {
    // Each notice is paired with the number of lines it should take: the two short ones fit on one
    // line, the long one needs two.
    const std::tuple<const char*, int> notices[] = {
        {"Deleted in Voice Memos", 1},
        {"A call may have stopped it", 1},
        {"Voice Memos did not answer in time. Check that it is open and try again.", 2},
    };
    for (const auto& [text, lines] : notices) {
        model.notice.set(QString(text));
        QLabel* shown = nullptr;
        for (QLabel* label : child<RecorderCaption>("caption").findChildren<QLabel*>())
            if (shows(*label) && label->text() == text) shown = label;
        ASSERT_NE(shown, nullptr) << text;
        // The line count is the label's height divided by its line spacing in integer division, so
        // a little extra leading does not change it.
        EXPECT_EQ(shown->height() / shown->fontMetrics().lineSpacing(), lines) << text;
        // The label must also fit within the window's layout width less 48, which bounds where it
        // may wrap.
        EXPECT_LE(shown->width(), RecorderWindowView::layoutSize.width() - 48) << text;
    }
}

}  // namespace
