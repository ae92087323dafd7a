#pragma once

#include <QString>

namespace tellhaven {

class AlertSound;
class AppModel;
class Calendar;
class Diagnostics;
class Preferences;
class Processes;
class Runtime;
class TranscriptFiles;
class UpdateController;
class Workspace;

// What the settings tabs work with; all of it outlives them.
struct SettingsServices {
    AppModel& model;
    Runtime& runtime;
    Preferences& preferences;
    Diagnostics& diagnostics;
    AlertSound& alertSound;
    TranscriptFiles& transcripts;
    UpdateController& updates;
    Workspace& workspace;
    Calendar& calendar;
    // Names the applications of the never-ask list that the workspace does not find.
    Processes& processes;
    // The server the update check asks, as the Updates section names it.
    QString updateHost;
};

}  // namespace tellhaven
