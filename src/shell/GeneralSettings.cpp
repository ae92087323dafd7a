/*
 * Builds the General settings page as form sections, one build step after another, and the
 * constructor's order sets the order the sections appear in. Most controls are bound to preference
 * keys with their defaults through PreferenceBinding, which writes the user's choices back. The
 * Status section instead observes model and meter values and redraws itself through showStatus
 * whenever one of them changes. Other sections hand their actions to the model, the update
 * controller or the workspace.
 */
#include "shell/GeneralSettings.h"

#include "app/AppLinks.h"
#include "app/AppModel.h"
#include "app/UpdateController.h"
#include "platform/Workspace.h"
#include "services/AudioMeter.h"
#include "shell/DiagnosticsSection.h"
#include "shell/LiteralTitle.h"
#include "shell/LoginSwitch.h"
#include "shell/PreferenceBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tellhaven {

namespace {

// A whole number by truncation toward zero, with no integer conversion on the way.
// Adding zero turns a negative zero into zero.
QString whole(double value) { return QString::number(std::trunc(value) + 0.0, 'f', 0); }

// Every toggle is a plain check box; its preference binding is added by the caller.
QCheckBox* toggle(const QString& title) { return new QCheckBox(title); }

// One segment of a segmented control. The chosen one is filled with the look's highlight: the
// style's own pressed shade hardly differs from a plain button in a dark look.
class Segment final : public QToolButton {
public:
    // Checkable and text-only, so that a QButtonGroup can make segments exclusive.
    explicit Segment(const QString& title) {
        setText(title);
        setCheckable(true);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    }

protected:
    // Only a checked segment changes the style option. Its button colours become the highlight
    // colours, and On and Sunken are swapped for Raised, so the style draws a raised button in the
    // highlight colour instead of its own pressed look.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (isChecked()) {
            option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Highlight));
            option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::HighlightedText));
            option.state &= ~(QStyle::State_On | QStyle::State_Sunken);
            option.state |= QStyle::State_Raised;
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

// "Allow…" while the permission is missing, "Allowed" once it is given; shown one at a time.
QStackedWidget* permissionRow(std::function<void()> allow) {
    // Page 0 holds the Allow button and page 1 the allowed label; showStatus picks the page from
    // the grant. The Maximum vertical policy keeps the stack from growing taller than its size
    // hint.
    auto* stack = new QStackedWidget;
    auto* button = new QPushButton("Allow…");
    // The stack is the connection's context, so the connection ends with the stack.
    QObject::connect(button, &QPushButton::clicked, stack, std::move(allow));
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    layout->addStretch(1);
    stack->addWidget(holder);
    stack->addWidget(SettingsForm::allowedLabel());
    stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return stack;
}

}  // namespace

// The section calls below fix the order the sections appear in on the page. The predicate passed
// to SettingsForm is false only for the target "calls".
GeneralSettings::GeneralSettings(SettingsServices services, QWidget* parent)
    : SettingsForm(services.model, services.runtime, [](const QString& target) { return target != "calls"; }, parent),
      s_(services), binding_(new PreferenceBinding(services.preferences, this)) {
    buildStatus();
    buildMenuBar();
    buildWindow();
    buildCompactViews();
    buildBehavior();
    buildUpdates();
    section("Diagnostics", "diagnostics")->addRow(new DiagnosticsSection(s_.model, s_.diagnostics, s_.runtime));
    buildSupport();
}

// Each value is truncated toward zero: (-42.7, -50.0, 3.9) gives "-42 dB · sound above -50 dB ·
// quiet 3s", and -0.4 gives "0".
QString GeneralSettings::micLevelText(double currentDb, double thresholdDb, double silentFor) {
    return whole(currentDb) + " dB · sound above " + whole(thresholdDb) + " dB · quiet " + whole(silentFor) + "s";
}

void GeneralSettings::buildStatus() {
    QFormLayout* form = section("Status");
    micLevel_ = new ToneLabel({});
    micLevel_->setObjectName("micLevel");
    form->addRow("Mic level", micLevel_);
    auto* accessibility = permissionRow([this] { s_.model.requestAccessibility(); });
    accessibility->setObjectName("accessibility");
    form->addRow("Accessibility", accessibility);
    auto* microphone = permissionRow([this] { s_.model.requestMicrophone(); });
    microphone->setObjectName("microphone");
    form->addRow("Microphone", microphone);

    // Every observation is kept in observations_ so it lasts as long as the page, and any change
    // redraws the whole status. The closing showStatus call fills in the first state.
    auto follow = [this](auto& observed) { observations_.push_back(observed.observe([this] { showStatus(); })); };
    follow(s_.model.phase);
    follow(s_.model.isPaused);
    follow(s_.model.accessibilityGranted);
    follow(s_.model.microphoneGranted);
    AudioMeter& meter = s_.model.meter();
    follow(meter.isListening);
    follow(meter.currentDb);
    follow(meter.thresholdDb);
    follow(meter.silentFor);
    showStatus();
}

void GeneralSettings::showStatus() {
    // The mic-level row shows only while the phase holds a recording.
    const bool recording = s_.model.phase().recording() != nullptr;
    // This relies on micLevel_ sitting directly in the Status form, which buildStatus arranges.
    auto* form = static_cast<QFormLayout*>(micLevel_->parentWidget()->layout());
    form->setRowVisible(micLevel_, recording);
    const AudioMeter& meter = s_.model.meter();
    // While listening, the numbers show in the neutral tone. Otherwise the row shows in orange and
    // tells paused apart from not listening.
    if (meter.isListening()) {
        micLevel_->setText(micLevelText(meter.currentDb(), meter.thresholdDb(), meter.silentFor()));
        micLevel_->setTone(std::nullopt);
    } else {
        micLevel_->setText(s_.model.isPaused() ? "Paused" : "Not listening (microphone not allowed?)");
        micLevel_->setTone(Theme::orange);
    }
    // The stacks are found by the object names set in buildStatus; index 1 is the allowed label.
    findChild<QStackedWidget*>("accessibility")->setCurrentIndex(s_.model.accessibilityGranted() ? 1 : 0);
    findChild<QStackedWidget*>("microphone")->setCurrentIndex(s_.model.microphoneGranted() ? 1 : 0);
}

void GeneralSettings::buildMenuBar() {
    QFormLayout* form = section("Menu bar");
    auto* item = toggle("Show a quick-record button in the menu bar");
    // The key "menuBarItem" defaults to on.
    binding_->toggle(item, "menuBarItem", true);
    form->addRow(item);
    form->addRow(helpText("Click it to start or stop a recording. While recording it shows a red dot and the time. "
                          "Right-click (or Control-click) for pause, the window, settings and quit."));
}

void GeneralSettings::buildWindow() {
    QFormLayout* form = section("Window");
    auto* segments = new QWidget;
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* appearance = new QButtonGroup(segments);
    appearance->setObjectName("appearance");
    // Button ids 0, 1 and 2 follow the order of the value list passed to choice, so id 0 stores
    // "auto".
    int id = 0;
    for (const char* title : {"Auto", "Light", "Dark"}) {
        auto* segment = new Segment(title);
        appearance->addButton(segment, id++);
        segmentRow->addWidget(segment);
    }
    segmentRow->addStretch(1);
    // With no stored value, "auto" is chosen.
    binding_->choice(appearance, {"auto", "light", "dark"}, "appearance", "auto");
    form->addRow("Appearance", segments);

    auto* radios = new QWidget;
    auto* radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    auto* keepOnTop = new QButtonGroup(radios);
    keepOnTop->setObjectName("keepOnTop");
    id = 0;
    // The ids follow {"always", "recording", "never"} in the same order, and the default is
    // "recording".
    for (const char* title : {"Always", "Only while recording (recommended)", "Never"}) {
        auto* radio = new QRadioButton(title);
        keepOnTop->addButton(radio, id++);
        radioColumn->addWidget(radio);
    }
    binding_->choice(keepOnTop, {"always", "recording", "never"}, "keepOnTop", "recording");
    auto* keepLabel = new QLabel("Keep Tellhaven on top of other windows");
    keepLabel->setWordWrap(true);
    form->addRow(keepLabel, radios);
    form->addRow(helpText("“Only while recording” keeps Tellhaven above other windows while you record and while "
                          "you name the recording, so it stays visible on top of Voice Memos, and behaves like a "
                          "normal window the rest of the time."));
    auto* hide = toggle("Hide the window when I'm not recording");
    // The key "hideWhenIdle" defaults to off.
    binding_->toggle(hide, "hideWhenIdle", false);
    form->addRow(hide);
    form->addRow(helpText("It comes back when a recording starts and for naming, then hides again. Start recordings "
                          "with the shortcut, the menu bar button, or by clicking Tellhaven's Dock icon."));
}

void GeneralSettings::buildCompactViews() {
    QFormLayout* form = section("Compact views");
    // Three toggles, each with its own key, and every one defaults to off.
    for (auto [title, key] : {std::pair{"Standby", "compactStandby"}, std::pair{"Recording", "compactRecording"},
                              std::pair{"Naming", "compactNaming"}}) {
        auto* box = toggle(title);
        binding_->toggle(box, key, false);
        form->addRow(box);
    }
    form->addRow(helpText(
        "Small squares made to sit on top of your work. Standby is just the record button. Recording shows a ring "
        "around the stop button that draws as time passes (one lap = one hour, then it erases); right-click it to "
        "pause or stop, and hover for the time. Naming keeps the full-size name box. Each can be switched on "
        "separately, and when the window changes size it stays fixed to its nearest top corner."));
}

void GeneralSettings::buildBehavior() {
    QFormLayout* form = section("Behavior");
    auto* onStart = toggle("Bring Voice Memos forward when a recording starts");
    // The start and stop toggles have separate keys, both off by default.
    binding_->toggle(onStart, "voiceMemosForwardOnStart", false);
    form->addRow(onStart);
    auto* onStop = toggle("Bring Voice Memos forward when a recording stops");
    binding_->toggle(onStop, "voiceMemosForward", false);
    form->addRow(onStop);
    auto* namePrompt = toggle("Ask for a name when a recording stops");
    // Naming on stop defaults to on.
    binding_->toggle(namePrompt, "namePrompt", true);
    form->addRow(namePrompt);
    form->addRow(helpText("To open Voice Memos any time: double-click the Tellhaven window (anywhere you can drag it), "
                          "press Return when it's idle (for example right after naming a recording), or use "
                          "Recording ▸ Show Voice Memos (⇧⌘V)."));
    form->addRow(new LoginSwitch);
}

void GeneralSettings::buildUpdates() {
    QFormLayout* form = section("Updates");
    auto* checks = toggle("Check for updates automatically");
    // Besides storing "updateChecks", the binding hands each new state to the update controller.
    binding_->toggle(checks, "updateChecks", false, [this](bool on) { s_.updates.setAutomaticChecks(on); });
    form->addRow(checks);
    auto* now = new QPushButton("Check for Updates Now");
    connect(now, &QPushButton::clicked, this, [this] { s_.updates.checkForUpdates(); });
    form->addRow(now);
    // The update host comes from the services and is spliced into the text as given.
    form->addRow(helpText("Off by default, and Tellhaven sends nothing to the internet until you turn it on or press "
                          "the button. When it checks, it asks " +
                          s_.updateHost +
                          " for a small file listing the latest version. Like any web request, that tells our server "
                          "your IP address and Tellhaven's version number, and nothing else. Updates are never "
                          "installed without your say-so."));
}

void GeneralSettings::buildSupport() {
    QFormLayout* form = section("Support Tellhaven");
    form->addRow(helpText("Tellhaven is free, with every feature included. If it saves you time, you can leave a tip. "
                          "It's entirely up to you."));
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    // Each link is a pointer to a function that returns an optional URL. A link with no URL gets
    // no button, so the row can hold from zero to four buttons.
    for (auto [title, link] : {std::pair{"Leave a Tip…", &AppLinks::tip}, std::pair{"Help & Support", &AppLinks::help},
                               std::pair{"Privacy Policy", &AppLinks::privacy},
                               std::pair{"Terms of Use", &AppLinks::terms}}) {
        const std::optional<QUrl>& url = link();
        if (!url) continue;
        auto* button = new QPushButton(literalTitle(title));
        // The URL is captured by value, so the button keeps opening the page it was built with.
        connect(button, &QPushButton::clicked, this, [this, page = *url] { s_.workspace.openURL(page); });
        row->addWidget(button);
    }
    row->addStretch(1);
    form->addRow(buttons);
}

}  // namespace tellhaven
