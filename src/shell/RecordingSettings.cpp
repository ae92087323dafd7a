/*
 * Builds the Recording form in five sections, most of them a switch bound to a preference plus the
 * controls that hang on it, which an onShow callback greys while the switch is off. Steppers take
 * their limits from Prefs::offeredRange, so the form and the reader agree on what a value may be.
 * A reminder sound is previewed when its stored value changes while the tab is visible, with
 * showEvent resetting the last value seen. The folder row and the shortcut problem line are drawn
 * from services outside the binding; the problem line is also redrawn on the model's hotkeyProblem
 * notification.
 */
#include "shell/RecordingSettings.h"

#include "app/AlertSound.h"
#include "app/AppModel.h"
#include "app/Prefs.h"
#include "automation/TranscriptFiles.h"
#include "platform/Preferences.h"
#include "shell/PreferenceBinding.h"
#include "shell/ShortcutRecorder.h"
#include "shell/Stepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>

#include <cmath>

namespace tellhaven {

namespace {

// The stepper offers what the preference reads: a stored value outside it reads as the default.
Stepper::Range offered(const QString& key, double step) {
    const Preferences::Range range = Prefs::offeredRange(key);
    return {range.minimum, range.maximum, step};
}

// The whole part of a stepper's value, without an integer conversion.
QString whole(double value) { return QString::number(std::trunc(value) + 0.0, 'f', 0); }

QCheckBox* toggle(const QString& title) { return new QCheckBox(title); }

std::optional<QString> desktopFolderChooser(const QString& start) {
    // A modal dialog with no parent, run by exec; Directory mode with ShowDirsOnly lets only a
    // folder be picked.
    QFileDialog dialog(nullptr, "Choose where transcripts are saved.", start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, "Choose");
    // A cancel, or an accept with nothing selected, gives nullopt, which chooseTranscriptFolder
    // takes as no change.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

// Adds a disabled item with no data as a group title; the user can neither pick it nor activate
// it.
void addHeader(QComboBox* box, const QString& title) {
    box->addItem(title);
    // The cast holds for a box on QComboBox's default model, which is a QStandardItemModel.
    auto* items = static_cast<QStandardItemModel*>(box->model());
    items->item(box->count() - 1)->setEnabled(false);
}

}  // namespace

// The target predicate always returns false, so this form claims no target. The desktop dialog
// serves as the folder chooser until setFolderChooser replaces it.
RecordingSettings::RecordingSettings(SettingsServices services, QWidget* parent)
    : SettingsForm(services.model, services.runtime, [](const QString&) { return false; }, parent), s_(services),
      binding_(new PreferenceBinding(services.preferences, this)), chooseFolder_(desktopFolderChooser) {
    buildReminders();
    buildDock();
    buildAutoStop();
    buildTranscripts();
    buildShortcut();
}

// For example, "/a/Downloads" gives "Downloads"; "/" has an empty dirName, so the path itself is
// shown.
QString RecordingSettings::folderDisplayName(const QString& path) {
    const QString name = QDir(path).dirName();
    return name.isEmpty() ? path : name;
}

void RecordingSettings::buildReminders() {
    QFormLayout* form = section("Still recording?");
    auto* nudge = toggle("Remind me while I'm recording");
    binding_->toggle(nudge, "nudgeEnabled", true);
    form->addRow(nudge);
    // whole truncates rather than rounds: with v = 45.7 the label reads "After 45 minutes of
    // recording".
    auto* length = new Stepper(offered("nudgeLengthMinutes", 5), [](double v) { return "After " + whole(v) + " minutes of recording"; });
    length->setObjectName("nudgeLength");
    binding_->stepper(length, "nudgeLengthMinutes", 30);
    form->addRow(length);
    auto* quiet = new Stepper(offered("nudgeQuietMinutes", 1), [](double v) {
        const QString minutes = whole(v);
        // The plural is chosen on the formatted text, so 1.9 prints "1 minute" and 2 prints "2
        // minutes".
        return "When it's been quiet for " + minutes + " minute" + (minutes == "1" ? "" : "s");
    });
    quiet->setObjectName("nudgeQuiet");
    binding_->stepper(quiet, "nudgeQuietMinutes", 2);
    form->addRow(quiet);

    auto* sound = new QComboBox;
    sound->setObjectName("nudgeSound");
    addHeader(sound, "Tellhaven");
    for (const AlertSound::Choice& choice : AlertSound::custom()) sound->addItem(choice.name, choice.id);
    addHeader(sound, "macOS");
    for (const AlertSound::Choice& choice : AlertSound::mac()) sound->addItem(choice.name, choice.id);
    // The separator goes after the last macOS sound, leaving Silent, stored as "none", on its own
    // at the end.
    sound->insertSeparator(sound->count());
    sound->addItem("Silent", "none");
    // "psst" is what an unset key shows; a stored id that no item carries leaves the box with no
    // current item.
    binding_->picker(sound, "nudgeSound", "psst");
    form->addRow("Sound", sound);
    binding_->onShow([this, length, quiet, sound] {
        const bool on = binding_->boolValue("nudgeEnabled", true);
        for (QWidget* control : {static_cast<QWidget*>(length), static_cast<QWidget*>(quiet),
                                 static_cast<QWidget*>(sound)})
            control->setEnabled(on);
        // Runs on every show, so a sound picked here or changed elsewhere is previewed once the
        // new value is shown.
        previewSound();
    });
    form->addRow(helpText("The words “Still recording?” bounce under the red button. Click the words to keep "
                          "recording, or press the red button to stop. The sound also plays before an auto-stop."));
}

void RecordingSettings::previewSound() {
    const QString sound = binding_->stringValue("nudgeSound", "psst");
    // The value is read before the visibility check, but shownSound_ changes only while the tab is
    // visible; showEvent resets it before the tab reappears.
    if (!isVisible()) return;
    // Plays only on a change from the last value seen: with shownSound_ "a" and a new pick "b",
    // "b" plays and becomes the baseline. The first show after construction has no baseline and
    // plays nothing.
    if (shownSound_ && *shownSound_ != sound) s_.alertSound.play(sound);
    shownSound_ = sound;
}

void RecordingSettings::showEvent(QShowEvent* event) {
    // The value there is when the tab comes on screen is not a choice to preview.
    shownSound_ = binding_->stringValue("nudgeSound", "psst");
    SettingsForm::showEvent(event);
}

void RecordingSettings::buildDock() {
    QFormLayout* form = section("Dock icon");
    auto* bounce = toggle("Bounce the Dock icon when it goes quiet");
    binding_->toggle(bounce, "dockBounce", true);
    form->addRow(bounce);
    auto* silence = new Stepper(offered("silenceSeconds", 1), [](double v) { return "Quiet for " + whole(v) + " seconds"; });
    silence->setObjectName("silenceSeconds");
    binding_->stepper(silence, "silenceSeconds", 15);
    form->addRow(silence);
    // Only the stepper greys with the bounce switch; the reminders switch below stays enabled
    // either way.
    binding_->onShow([this, silence] { silence->setEnabled(binding_->boolValue("dockBounce", true)); });
    auto* withReminders = toggle("Also bounce it with reminders and auto-stop warnings");
    binding_->toggle(withReminders, "bounceWithReminders", true);
    form->addRow(withReminders);
    form->addRow(helpText("When another app is in front the icon bounces as usual. While Tellhaven itself is in front, "
                          "macOS doesn't allow that, so the icon hops inside its Dock tile instead."));
}

void RecordingSettings::buildAutoStop() {
    QFormLayout* form = section("Auto-stop");
    auto* autoStop = toggle("Stop automatically after a long silence");
    // Off by default, in line with the help text's last sentence.
    binding_->toggle(autoStop, "autoStopEnabled", false);
    form->addRow(autoStop);
    auto* quiet = new Stepper(offered("autoStopQuietMinutes", 1), [](double v) { return "After " + whole(v) + " minutes of quiet"; });
    quiet->setObjectName("autoStopQuiet");
    binding_->stepper(quiet, "autoStopQuietMinutes", 10);
    form->addRow(quiet);
    binding_->onShow([this, quiet] { quiet->setEnabled(binding_->boolValue("autoStopEnabled", false)); });
    form->addRow(helpText("Tellhaven warns you with a 30-second countdown first. Making a sound, or tapping Keep "
                          "recording, cancels it. Off by default."));
}

void RecordingSettings::buildTranscripts() {
    QFormLayout* form = section("Transcripts");
    auto* save = toggle("Save each new recording's transcript as a text file");
    binding_->toggle(save, "autoExportTranscripts", false);
    form->addRow(save);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Starts empty; the onShow callback below fills it.
    auto* folder = helpText({});
    folder->setObjectName("saveTo");
    folder->setWordWrap(false);
    // An Ignored horizontal policy lets a long name shrink instead of widening the form; the text
    // is elided to fit.
    folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(folder, 1);
    auto* choose = new QPushButton("Choose…");
    choose->setObjectName("choose");
    connect(choose, &QPushButton::clicked, this, [this] { chooseTranscriptFolder(); });
    layout->addWidget(choose);
    auto* downloads = new QPushButton("Downloads");
    downloads->setObjectName("downloads");
    // Writes an empty string rather than removing the key; the button then hides, since the show
    // below reveals it only for a non-empty stored folder.
    connect(downloads, &QPushButton::clicked, this, [this] { s_.preferences.setValue("transcriptFolder", QString()); });
    layout->addWidget(downloads);
    form->addRow("Save to", row);
    binding_->onShow([this, folder, downloads] {
        // The label takes its name from the transcripts service's folder, while the Downloads
        // button follows the raw preference.
        const QString name = folderDisplayName(s_.transcripts.folder());
        folder->setToolTip(name);
        // Elided in the middle to the label's width, or to 120 pixels when the width is smaller,
        // as before the first layout; a long name keeps its start and end.
        folder->setText(folder->fontMetrics().elidedText(name, Qt::ElideMiddle, std::max(folder->width(), 120)));
        downloads->setVisible(!binding_->stringValue("transcriptFolder", {}).isEmpty());
    });

    auto* date = toggle("Include the date in the file name");
    binding_->toggle(date, "transcriptIncludeDate", true);
    form->addRow(date);
    auto* time = toggle("Include the time in the file name");
    binding_->toggle(time, "transcriptIncludeTime", true);
    form->addRow(time);
    form->addRow(helpText("For example “2026-11-03_17.34.18 Meeting with Bob.txt”. Voice Memos only shows a "
                          "recording's time on the day it was made, so older recordings get the date only, and no "
                          "time."));
}

void RecordingSettings::chooseTranscriptFolder() {
    // Cancelling leaves the preference as it was; the chooser opens in the folder currently in
    // use.
    if (auto chosen = chooseFolder_(s_.transcripts.folder())) s_.preferences.setValue("transcriptFolder", *chosen);
}

void RecordingSettings::buildShortcut() {
    QFormLayout* form = section("Shortcut");
    auto* enabled = toggle("Start and stop from any app");
    binding_->toggle(enabled, "hotkeyEnabled", true);
    form->addRow(enabled);
    auto* recorder = new ShortcutRecorder(s_.preferences);
    recorder->setObjectName("shortcutRecorder");
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    holderRow->addWidget(recorder);
    holderRow->addStretch(1);
    form->addRow("Shortcut", holder);
    auto* problem = calloutText({}, Theme::orange);
    problem->setObjectName("hotkeyProblem");
    form->addRow(problem);
    // Shared by two triggers, every preference show and every change of the model's hotkeyProblem,
    // so a problem can appear without any preference changing.
    auto showProblem = [this, recorder, problem] {
        const bool on = binding_->boolValue("hotkeyEnabled", true);
        recorder->setEnabled(on);
        recorder->refresh();
        const auto& text = s_.model.hotkeyProblem();
        problem->setText(text.value_or(QString()));
        // The problem text shows only while the shortcut is on and the model reports a problem;
        // with the switch off it hides even if a problem remains.
        problem->setVisible(on && text.has_value());
    };
    binding_->onShow(showProblem);
    // Kept in observations_ so the model keeps reporting changes while the form exists.
    observations_.push_back(s_.model.hotkeyProblem.observe(showProblem));
    form->addRow(helpText("Pressing it starts a recording, or stops the one in progress. Click the shortcut, then "
                          "press the new keys (include ⌘, ⌃ or ⌥). Esc cancels."));
}

}  // namespace tellhaven
