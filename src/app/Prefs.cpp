/*
 * Keeps the preference defaults and the accepted numeric ranges as function statics, built on
 * first use. `registerDefaults` passes both to `Preferences`: defaults first, then each key's
 * ranges. `offeredRange` picks the span a settings stepper shows, and `colorScheme` turns the
 * `appearance` string into a scheme.
 */
#include "app/Prefs.h"

#include <limits>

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

const std::vector<std::pair<QString, QList<Preferences::Range>>>& ranges() {
    static const std::vector<std::pair<QString, QList<Preferences::Range>>> table{
        {"silenceSeconds", {{3, 60}}},
        {"nudgeLengthMinutes", {{5, 180}}},
        // 0 switches the quiet reminder off.
        {"nudgeQuietMinutes", {{0, 0}, {1, 30}}},
        {"autoStopQuietMinutes", {{2, 60}}},
        {"recordingsFinished", {{0, double(std::numeric_limits<qint64>::max())}}},
    };
    return table;
}

Preferences::Range offeredRange(const QString& key) {
    for (const auto& [name, accepted] : ranges())
        if (name == key) return accepted.back();
    // A key without ranges gives {0, 0}.
    return {0, 0};
}

void registerDefaults(Preferences& preferences) {
    QVariantMap map;
    for (const auto& [key, value] : defaults()) map.insert(key, value);
    preferences.registerDefaults(map);
    for (const auto& [key, accepted] : ranges()) preferences.registerRanges(key, accepted);
}

std::optional<ColorScheme> colorScheme(const Preferences& preferences) {
    auto appearance = preferences.stringValue("appearance");
    // Only "light" and "dark" choose a scheme; "auto", any other text or no value follows the
    // system.
    if (appearance == "light") return ColorScheme::light;
    if (appearance == "dark") return ColorScheme::dark;
    return std::nullopt;
}

}  // namespace tellhaven::Prefs
