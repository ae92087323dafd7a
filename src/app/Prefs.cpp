#include "app/Prefs.h"

namespace tellhaven::Prefs {

const std::vector<std::pair<QString, QVariant>>& defaults() {
    static const std::vector<std::pair<QString, QVariant>> table{
        {"silenceSeconds", 15.0},
        {"dockBounce", true},
        {"namePrompt", true},
        {"voiceMemosForwardOnStart", false},
        {"voiceMemosForward", false},
        {"appearance", QString("auto")},
        {"keepOnTop", QString("recording")},
        {"compactStandby", false},
        {"compactRecording", false},
        {"compactNaming", false},
        {"menuBarItem", true},
        {"hideWhenIdle", false},
        {"nudgeEnabled", true},
        {"nudgeLengthMinutes", 30.0},
        {"nudgeQuietMinutes", 2.0},
        {"nudgeSound", QString("psst")},
        {"bounceWithReminders", true},
        {"autoStopEnabled", false},
        {"autoStopQuietMinutes", 10.0},
        {"hotkeyEnabled", true},
        {"hotkeyKeyCode", 15},
        {"hotkeyModifiers", 6144},  // Control 4096 + Option 2048
        {"hotkeyLabel", QString("R")},
        {"callPrompts", true},
        {"callPromptBrowsers", true},
        {"calendarPrompts", false},
        {"updateChecks", false},
        {"autoExportTranscripts", false},
        {"transcriptIncludeDate", true},
        {"transcriptIncludeTime", true},
    };
    return table;
}

void registerDefaults(Preferences& preferences) {
    QVariantMap map;
    for (const auto& [key, value] : defaults()) map.insert(key, value);
    preferences.registerDefaults(map);
}

std::optional<ColorScheme> colorScheme(const Preferences& preferences) {
    auto appearance = preferences.stringValue("appearance");
    if (appearance == "light") return ColorScheme::light;
    if (appearance == "dark") return ColorScheme::dark;
    return std::nullopt;
}

}  // namespace tellhaven::Prefs
