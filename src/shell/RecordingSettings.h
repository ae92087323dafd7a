#pragma once

#include "shell/SettingsForm.h"
#include "shell/SettingsServices.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace tellhaven {

class PreferenceBinding;

// The Recording tab: reminders and their sound, the bouncing icon, the automatic stop, transcript
// files and the global shortcut.
class RecordingSettings final : public SettingsForm {
public:
    // Asks for a folder, starting in `start`; none when the user cancels.
    using FolderChooser = std::function<std::optional<QString>(const QString& start)>;

    explicit RecordingSettings(SettingsServices services, QWidget* parent = nullptr);

    // The chooser a test puts in place of the desktop's dialog.
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
    void chooseTranscriptFolder();

    // What the "Save to" row shows for a folder: its own name, as the file manager shows it (the
    // Downloads folder reads "Downloads"); the whole path for the root.
    static QString folderDisplayName(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildReminders();
    void buildDock();
    void buildAutoStop();
    void buildTranscripts();
    void buildShortcut();
    // Plays a newly chosen reminder sound, once the tab shows.
    void previewSound();

    SettingsServices s_;
    PreferenceBinding* binding_;
    FolderChooser chooseFolder_;
    std::optional<QString> shownSound_;
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
