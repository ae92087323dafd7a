/*
 * Builds the Prompts form in three sections and keeps two parts of it in step with state beyond a
 * single switch. One is the calendar access row, read asynchronously from the calendar service.
 * The other is the never-ask list, rebuilt from a string-list preference. Both are redrawn through
 * the binding's onShow, so a preference change redraws them. Calendar access is also read at
 * construction, on every showEvent and once after each click of the meetings switch. Callbacks
 * that may land after the form is gone hold a weak_ptr to alive_ and do nothing once it has
 * expired.
 */
#include "shell/PromptSettings.h"

#include "app/AppModel.h"
#include "platform/Calendar.h"
#include "platform/Preferences.h"
#include "platform/Processes.h"
#include "platform/Workspace.h"
#include "shell/LiteralTitle.h"
#include "shell/PreferenceBinding.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tellhaven {

namespace {

// Used once per click of the meetings switch: the reread is scheduled on the main executor this
// long after runtime.now().
constexpr Duration accessRereadDelay = seconds(2);

QLabel* headline(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A bold title over a wrapping body with no outer margins; lines may carry newlines to put
// numbered steps on their own lines.
QWidget* steps(const QString& title, const QString& lines) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(headline(title));
    auto* body = new QLabel(lines);
    body->setWordWrap(true);
    layout->addWidget(body);
    return column;
}

}  // namespace

// The target predicate accepts only "calls", the target buildAboutCalls gives its section.
// binding_ is parented to this form, so Qt deletes it with the form. The first readCalendarAccess
// runs after buildMeetings has added the stacked widget it updates.
PromptSettings::PromptSettings(SettingsServices services, QWidget* parent)
    : SettingsForm(services.model, services.runtime, [](const QString& target) { return target == "calls"; }, parent),
      s_(services), binding_(new PreferenceBinding(services.preferences, this)) {
    buildMeetings();
    buildCalls();
    buildAboutCalls();
    readCalendarAccess();
}

// Access can be changed in the system settings while the tab is hidden, so it is read again every
// time the tab shows.
void PromptSettings::showEvent(QShowEvent* event) {
    readCalendarAccess();
    SettingsForm::showEvent(event);
}

void PromptSettings::buildMeetings() {
    QFormLayout* form = section("Meetings");
    auto* meetings = new QCheckBox("Offer to record when a calendar meeting starts");
    meetings->setObjectName("calendarPrompts");
    // The model hears of the click first; the weak_ptr lets the scheduled read be skipped if the
    // form is destroyed within the delay.
    binding_->toggle(meetings, "calendarPrompts", false, [this](bool on) {
        s_.model.calendarPromptsToggled(on);
        std::weak_ptr<int> alive = alive_;
        // The answer to the request may take a moment; this reads once, whatever the switch.
        s_.runtime.schedule(s_.runtime.now() + accessRereadDelay, s_.runtime.main(), [this, alive] {
            if (alive.lock()) readCalendarAccess();
        });
    });
    form->addRow(meetings);

    // Page order matters: showCalendarAccess picks 0 when access is allowed, 1 when denied or
    // restricted, and 2 otherwise.
    auto* access = new QStackedWidget;
    access->setObjectName("calendarAccess");
    access->addWidget(allowedLabel());
    auto* openSettings = new QPushButton("Open Settings…");
    connect(openSettings, &QPushButton::clicked, this, [this] {
        s_.workspace.openURL(QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars"));
    });
    access->addWidget(openSettings);
    auto* waiting = helpText("Waiting for your answer…");
    access->addWidget(waiting);
    form->addRow("Calendar access", access);
    binding_->onShow([this] { showCalendarAccess(); });

    form->addRow(helpText("Tell people before you record them. Many places require everyone on a call to agree."));
    form->addRow(helpText("Only timed meetings of 10 minutes or more that have other people or a video link, and that "
                          "you haven't declined. Tellhaven reads events happening right now and stores nothing."));
}

void PromptSettings::readCalendarAccess() {
    // accessStatus may answer on another thread, so its result is posted to the main executor and
    // applied there only while alive_ still exists.
    std::weak_ptr<int> alive = alive_;
    Executor& main = s_.runtime.main();
    s_.calendar.accessStatus([this, alive, &main](CalendarAccess access) {
        main.post([this, alive, access] {
            if (!alive.lock()) return;
            // Any status other than full access, restricted or denied leaves both flags false,
            // which selects the waiting page.
            calendarAllowed_ = access == CalendarAccess::fullAccess;
            calendarDenied_ = access == CalendarAccess::restricted || access == CalendarAccess::denied;
            showCalendarAccess();
        });
    });
}

void PromptSettings::showCalendarAccess() {
    // Looked up by object name, so a call that comes before the widget exists returns quietly.
    auto* access = findChild<QStackedWidget*>("calendarAccess");
    if (!access) return;
    access->setCurrentIndex(calendarAllowed_ ? 0 : calendarDenied_ ? 1 : 2);
    auto* form = static_cast<QFormLayout*>(access->parentWidget()->layout());
    // The access row shows only while calendarPrompts is on (off by default), whatever the access
    // status.
    form->setRowVisible(access, binding_->boolValue("calendarPrompts", false));
}

void PromptSettings::buildCalls() {
    QFormLayout* form = section("Calls");
    auto* calls = new QCheckBox("Offer to record when a call app starts using the microphone");
    binding_->toggle(calls, "callPrompts", true);
    form->addRow(calls);
    auto* browsers = new QCheckBox("Include web browsers (Google Meet and similar)");
    browsers->setObjectName("callPromptBrowsers");
    binding_->toggle(browsers, "callPromptBrowsers", true);
    form->addRow(browsers);
    // The browsers switch keeps its stored value but is greyed while call prompts are off; both
    // default to on.
    binding_->onShow([this, browsers] { browsers->setEnabled(binding_->boolValue("callPrompts", true)); });
    form->addRow(helpText("Tell people before you record them. Many places require everyone on a call to agree."));
    form->addRow(helpText("Works with Zoom, Teams, FaceTime, Webex, Slack, Discord, WhatsApp and more. A small card "
                          "appears at the top of the screen; it never takes focus and is hidden from screen sharing."));
    auto* sample = new QPushButton("Show a sample prompt");
    sample->setObjectName("samplePrompt");
    connect(sample, &QPushButton::clicked, this, [this] {
        s_.model.offer({.symbol = "mic.fill",
                        .title = "Microsoft Edge is using your microphone",
                        .message = "Record this call with Voice Memos? Get everyone's OK first.",
                        .never = std::nullopt,
                        .actionTitle = "Record",
                        .neverTitle = std::nullopt});
    });
    form->addRow(sample);
    neverList_ = new QWidget;
    neverList_->setObjectName("neverList");
    // The layout is not kept in a member; showNeverList reaches it through neverList_->layout().
    new QFormLayout(neverList_);
    neverList_->layout()->setContentsMargins(0, 0, 0, 0);
    form->addRow(neverList_);
    binding_->onShow([this] { showNeverList(); });
}

void PromptSettings::showNeverList() {
    auto* rows = static_cast<QFormLayout*>(neverList_->layout());
    while (rows->rowCount() > 0) rows->removeRow(0);
    const QStringList never = s_.preferences.stringListValue("neverPromptApps");
    // With no entries the whole block is hidden, including the help text added at the end.
    neverList_->setVisible(!never.isEmpty());
    for (const QString& bundleId : never) {
        const QString name = applicationName(bundleId);
        auto* again = new QPushButton("Allow again");
        // Each button removes only its own identifier from a list read fresh from preferences; the
        // write notifies the binding, whose show rebuilds these rows.
        connect(again, &QPushButton::clicked, this, [this, bundleId] {
            QStringList kept = s_.preferences.stringListValue("neverPromptApps");
            kept.removeAll(bundleId);
            s_.preferences.setValue("neverPromptApps", kept);
        });
        // literalTitle keeps an "&" in an app's name from turning into a mnemonic.
        rows->addRow(literalTitle("Never ask for " + name), again);
    }
    // The bulk button appears only from two entries up; with one entry, that entry's own button
    // already covers it.
    if (never.size() >= 2) {
        auto* all = new QPushButton("Allow all again");
        connect(all, &QPushButton::clicked, this, [this] { s_.preferences.remove("neverPromptApps"); });
        rows->addRow(all);
    }
    rows->addRow(helpText("“Never” covers every call in that app, for example all of Edge's, including Google Meet."));
}

// An installed application by its bundle's name; else by the name the offer card gave it, from the
// applications the desktop's processes are matched with; else by its identifier.
QString PromptSettings::applicationName(const QString& bundleId) const {
    // For example, an application found at a path ending in "Foo.app" shows as "Foo".
    if (auto url = s_.workspace.urlForApplication(bundleId)) return QFileInfo(*url).fileName().remove(".app");
    return s_.processes.applicationName(bundleId).value_or(bundleId);
}

void PromptSettings::buildAboutCalls() {
    QFormLayout* form = section("About Calls", "calls");
    form->addRow(helpText("An incoming FaceTime or iPhone call stops the recording in Voice Memos. The part recorded so "
                          "far is kept, but the recording ends. To stop calls reaching your Mac, do either of these "
                          "(optional):"));
    form->addRow(steps("On your Mac", "1. Open FaceTime, then choose FaceTime ▸ Settings.\n"
                                      "2. On the General tab, untick “Calls from iPhone”."));
    form->addRow(steps("On your iPhone", "1. Open Settings ▸ Apps ▸ Phone ▸ Calls on Other Devices.\n"
                                         "2. Turn off “Allow Calls on Other Devices”, or leave it on and switch off "
                                         "just this Mac in the list."));
    auto* faceTime = new QPushButton("Open FaceTime");
    connect(faceTime, &QPushButton::clicked, this, [this] {
        // When no URL is found for the identifier, the click does nothing.
        if (auto url = s_.workspace.urlForApplication("com.apple.FaceTime")) s_.workspace.openApplication(*url, true, {});
    });
    form->addRow(faceTime);
}

}  // namespace tellhaven
