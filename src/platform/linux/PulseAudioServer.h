#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tellhaven {

// The sound server that QtMultimedia reaches through libpulse: PulseAudio, or PipeWire in its
// place. QtMultimedia prints a warning when it finds none, so its socket is looked for first.
class PulseAudioServer {
public:
    static bool isRunning();
    // True when a server takes connections where libpulse looks: PULSE_SERVER names one (taken on
    // trust), else the user's socket in PULSE_RUNTIME_PATH or XDG_RUNTIME_DIR, else `systemSocket`.
    static bool isRunning(const QProcessEnvironment& environment, const QString& systemSocket);
};

}  // namespace tellhaven
