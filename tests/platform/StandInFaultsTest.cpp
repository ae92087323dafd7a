/*
 * Tests the faults StandInRecorder can be told to show, as seen through the accessibility calls of
 * StandInAccessibility, with a scheduler clock that the tests read and advance. Each test starts
 * from a launched recorder holding two recordings, with Memo selected and listed above Older. It
 * then sets Faults and checks what a client of the accessibility calls would see: slow or failing
 * calls, stale elements, refused presses, lost keys and odd attribute values. Parameterised suites
 * keep their cases in plain structs, and each case's name field labels the instance.
 */
#include "StandInFixture.h"

using namespace tellhaven;

namespace {

using Faults = StandInRecorder::Faults;

class StandInFaultsTest : public StandInFixture {
public:
    void SetUp() override {
        launch();
        recorder.addRecording("Older", "13 Mar 2026 at 18:00", "1:00");
        // Memo is selected, so its title fills the title field; later expectations of "Memo" in
        // the field depend on this.
        recorder.select(recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05"));
    }
};

// onApplication and onElement are the messaging timeouts set, if any, on the application and on
// the record button. waited is how long the press on that button is expected to block.
struct TimeoutCase {
    const char* name;
    std::optional<double> onApplication;
    std::optional<double> onElement;
    double waited;
};

class StandInNoAnswer : public StandInFaultsTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(StandInNoAnswer, EveryCallWaitsOutTheElementsTimeOutAndFails) {
    const auto window = windows().front();
    const auto record = *button("RecordButton");
    if (GetParam().onApplication) ax.setMessagingTimeout(app(), *GetParam().onApplication);
    if (GetParam().onElement) ax.setMessagingTimeout(record, *GetParam().onElement);
    recorder.setFaults({.noAnswer = true});

    AXValue value;
    auto start = scheduler.now();
    EXPECT_EQ(ax.copyAttributeValue(window, "AXChildren", value), AXError::cannotComplete);
    EXPECT_TRUE(value.isAbsent());
    // The window has no timeout of its own, so reading it waits out the application's timeout, or
    // the default one when none was set.
    const double onWindow = GetParam().onApplication.value_or(StandInAccessibility::defaultTimeout);
    EXPECT_EQ(scheduler.now() - start, seconds(onWindow));

    start = scheduler.now();
    EXPECT_EQ(ax.performAction(record, "AXPress"), AXError::cannotComplete);
    // The element's own timeout takes precedence over the application's: the press waits 0.2 s
    // instead of 1.5 s in the second case.
    EXPECT_EQ(scheduler.now() - start, seconds(GetParam().waited));
    // The press never reached the recorder, so it stays idle.
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);

    recorder.setFaults({});
    start = scheduler.now();
    EXPECT_EQ(ax.copyAttributeValue(window, "AXTitle", value), AXError::success);
    // With the fault cleared, the answer comes without the clock moving at all.
    EXPECT_EQ(scheduler.now(), start);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, StandInNoAnswer,
                         ::testing::Values(TimeoutCase{"setOnTheApplication", 1.5, std::nullopt, 1.5},
                                           TimeoutCase{"setOnTheElement", 1.5, 0.2, 0.2},
                                           TimeoutCase{"neverSet", std::nullopt, std::nullopt,
                                                       StandInAccessibility::defaultTimeout}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 0.5 s record delay falls inside the 1.5 s the read waits out. The recorder was already asked
// to record, so by the time the failed call returns it is recording.
TEST_F(StandInFaultsTest, TimersOfTheRecorderRunWhileACallWaitsForNoAnswer) {
    recorder.setDelays({.record = seconds(0.5)});
    recorder.record();
    ax.setMessagingTimeout(app(), 1.5);
    recorder.setFaults({.noAnswer = true});
    AXValue value;
    ax.copyAttributeValue(app(), "AXWindows", value);
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
}

TEST_F(StandInFaultsTest, ElementsGoStaleWhenTheirNodeIsRemade) {
    AXValue value;
    auto stale = [&](const AXElement& e) {
        return ax.copyAttributeValue(e, "AXRole", value) == AXError::invalidElement;
    };

    // Rows persist between reads until the list makes them afresh.
    const auto first = rows();
    // Without the fault, two reads give equal row elements. With freshRowsEachRead, every read
    // makes new nodes, so elements from the previous read answer invalidElement.
    EXPECT_EQ(rows(), first);
    recorder.setFaults({.freshRowsEachRead = true});
    const auto second = rows();
    EXPECT_TRUE(stale(first.front()));
    EXPECT_EQ(text(second.front(), "AXDescription"), "Memo, 14 Mar 2026 at 09:00, 0:05");
    rows();
    EXPECT_TRUE(stale(second.front()));

    const auto window = windows().front();
    const auto field = *titleField();
    // Closing the window makes its element stale at once. The title field's element is also
    // invalid after relaunch, when the window is built anew.
    recorder.closeWindow();
    EXPECT_TRUE(stale(window));
    launch();
    EXPECT_TRUE(stale(field));
    EXPECT_NE(windows().front(), window);

    // Quitting makes the application element itself stale. The relaunched application has a new
    // element that answers AXRole as before.
    const auto oldApp = app();
    recorder.quit();
    EXPECT_TRUE(stale(oldApp));
    launch();
    EXPECT_NE(app(), oldApp);
    EXPECT_EQ(text(app(), "AXRole"), "AXApplication");
}

struct RefusalCase {
    const char* name;
    Faults faults;
    QString control;
    QStringList rowsAfter;
    StandInRecorder::State stateAfter;
};

class StandInRefusedPress : public StandInFaultsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StandInRefusedPress, FailsAndChangesNothing) {
    recorder.setFaults(GetParam().faults);
    EXPECT_EQ(press(button(GetParam().control)), AXError::failure);
    EXPECT_EQ(recorder.rowDescriptions(), GetParam().rowsAfter);
    EXPECT_EQ(recorder.state(), GetParam().stateAfter);
    // A press on another control shows whether the refusal was limited to the named control or
    // covered every press.
    EXPECT_EQ(press(button("Transcription")), GetParam().faults.refuseAllPresses ? AXError::failure : AXError::success);
}

const QStringList bothRows{"Memo, 14 Mar 2026 at 09:00, 0:05", "Older, 13 Mar 2026 at 18:00, 1:00"};

INSTANTIATE_TEST_SUITE_P(
    Presses, StandInRefusedPress,
    ::testing::Values(
        RefusalCase{"recordByIdentifier", {.refusedPresses = {"RecordButton"}}, "RecordButton", bothRows,
                    StandInRecorder::State::idle},
        RefusalCase{"deleteByLabel", {.refusedPresses = {"Delete"}}, "Delete", bothRows, StandInRecorder::State::idle},
        RefusalCase{"all", {.refuseAllPresses = true}, "Delete", bothRows, StandInRecorder::State::idle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInFaultsTest, ASlowRecordButtonShowsOnlyLongAfterItsWindowOpens) {
    recorder.setFaults({.recordButtonDelay = seconds(2)});
    // The window is reopened so that the button's 2 s delay counts from a freshly opened window.
    // The button is still missing at 1.9 s and present once the clock reaches 2 s.
    recorder.closeWindow();
    launch();
    EXPECT_FALSE(button("RecordButton"));
    scheduler.advanceBy(seconds(1.9));
    EXPECT_FALSE(button("RecordButton"));
    scheduler.advanceBy(seconds(0.1));
    EXPECT_TRUE(button("RecordButton"));
}

struct KeyCase {
    const char* name;
    Faults faults;
    bool frontmost;
    QString typed;
    QString shown;  // by the field once Return was pressed
};

class StandInKeyFault : public StandInFaultsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StandInKeyFault, TheFieldShowsWhatReachedIt) {
    recorder.setFaults(GetParam().faults);
    recorder.setFrontmost(GetParam().frontmost);
    retitle(GetParam().typed);
    EXPECT_EQ(recorder.titleFieldValue(), GetParam().shown);
}

// In the background, the first key typed into the field is lost: "Weekly" shows "eekly", and a
// leading space absorbs the loss. keepFirstKeyInBackground turns the loss off. The other faults
// leave the selected title "Memo" or show "Older" whatever was typed.
INSTANTIATE_TEST_SUITE_P(
    Keys, StandInKeyFault,
    ::testing::Values(
        KeyCase{"firstKeyLostInTheBackground", {}, false, "Weekly", "eekly"},
        KeyCase{"leadingSpaceAbsorbsTheLostKey", {}, false, " Weekly", "Weekly"},
        KeyCase{"nothingLostInFront", {}, true, "Weekly", "Weekly"},
        KeyCase{"firstKeyKeptInTheBackground", {.keepFirstKeyInBackground = true}, false, " Weekly", " Weekly"},
        KeyCase{"ignoringField", {.fieldIgnoresKeys = true}, true, "Weekly", "Memo"},
        KeyCase{"returnKeepsTheTitle", {.returnKeepsTitle = true}, true, "Weekly", "Memo"},
        KeyCase{"fieldShowsAnotherTitle", {.fieldShowsTitle = QString("Older")}, true, "Weekly", "Older"}),
    [](const auto& info) { return std::string(info.param.name); });

// The field takes the first keys of a name, ignores those that come while it pauses, then takes
// keys again; a new focus brings the pause back.
TEST_F(StandInFaultsTest, AFieldThatIgnoresKeysForAMomentInTheMiddleOfAName) {
    recorder.setFrontmost(true);
    // KeyLapse{3, 0.5 s}: after three keys of a focus, the field ignores keys for half a second.
    recorder.setFaults({.keyLapse = Faults::KeyLapse{3, seconds(0.5)}});
    press(titleField());
    selectAll();
    type("Weekly");
    // Three keys land and then the pause begins, so "kly" is dropped.
    EXPECT_EQ(recorder.titleFieldValue(), "Wee");
    scheduler.advanceBy(seconds(0.5));
    type(" sync");
    // Once the 0.5 s pass, keys land again. The pause comes only once per focus, so retyping the
    // whole name within the same focus keeps all of it.
    EXPECT_EQ(recorder.titleFieldValue(), "Wee sync");
    selectAll();
    type("Weekly");
    enter();
    EXPECT_EQ(recorder.recordings().front().title, "Weekly");

    // A new focus brings the pause back, so "Memo 2" stops at "Mem".
    press(titleField());
    selectAll();
    type("Memo 2");
    EXPECT_EQ(recorder.titleFieldValue(), "Mem");
}

// A recording from another device is listed on top as the newest, dated now like the recorder's own.
TEST_F(StandInFaultsTest, ARecordingArrivesFromElsewhereOnTopOfTheList) {
    recorder.record();
    scheduler.advanceBy(seconds(2));
    recorder.done();
    const QString own = recorder.rowDescriptions().front();
    recorder.arrive("New Recording", "3:10");
    const QStringList rows = recorder.rowDescriptions();
    ASSERT_EQ(rows.size(), 4);
    // The expected top row reuses the title and date of the recorder's own row. That holds because
    // both rows are named New Recording and dated by the same clock, while the arrival keeps its
    // own length of 3:10.
    EXPECT_EQ(rows[0], own.section(", ", 0, 1) + ", 3:10");
    EXPECT_EQ(rows[1], own);
    // The shown recording stays the recorder's own, which is now second in the list.
    EXPECT_EQ(recorder.shownSerial(), recorder.rows()[1].serial) << "an arrival is not selected";
}

TEST_F(StandInFaultsTest, TheFirstKeyIsLostAgainAfterEveryFocus) {
    // Each retitle focuses the field again, and each time its first key, the x, is lost.
    retitle("xWeekly");
    retitle("xWeekly sync");
    EXPECT_EQ(recorder.recordings().front().title, "Weekly sync");
}

TEST_F(StandInFaultsTest, AnAcceptedDeleteThatKeepsTheRecording) {
    recorder.setFaults({.deleteKeepsRecording = true});
    // The press reports success, yet both rows and the field's title stay as they were.
    EXPECT_EQ(press(button("Delete")), AXError::success);
    EXPECT_EQ(recorder.rowDescriptions(), bothRows);
    EXPECT_EQ(recorder.titleFieldValue(), "Memo");
}

TEST_F(StandInFaultsTest, OverriddenAttributesAnswerValuesOfAnotherType) {
    // An override answers any value for the named attribute, here text where a list of windows is
    // expected.
    recorder.setFaults({.attributeOverrides = {{"AXDescription", 7.0}, {"AXWindows", "none"}}});
    EXPECT_EQ(read(app(), "AXWindows"), AXValue("none"));
    recorder.setFaults({.attributeOverrides = {{"AXDescription", 7.0}}});
    EXPECT_EQ(read(rows().front(), "AXDescription"), AXValue(7.0));
    // Attributes that are not overridden keep their usual values.
    EXPECT_EQ(read(rows().front(), "AXUserInputLabels"), AXValue(AXList{"Memo"}));
    AXValue value;
    // An override applies only where the element has that attribute: the window has no
    // AXDescription and still reports it unsupported.
    EXPECT_EQ(ax.copyAttributeValue(windows().front(), "AXDescription", value), AXError::attributeUnsupported);
}

}  // namespace
