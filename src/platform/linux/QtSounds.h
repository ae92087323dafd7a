#pragma once

#include "platform/Sounds.h"

#include <QString>

#include <memory>

class QSoundEffect;

namespace tellhaven {

// Plays WAV files with Qt Multimedia: the application's from a folder, and the system sounds,
// which this desktop does not name, from the "system" folder inside it. Without an audio device
// nothing is heard and nothing fails.
class QtSounds final : public Sounds {
public:
    explicit QtSounds(QString folder);
    ~QtSounds() override;

    void play(Source source, const QString& name) override;
    void stop() override;

    // Where the sound `name` of `source` is looked for.
    QString fileOf(Source source, const QString& name) const;

private:
    QString folder_;
    std::unique_ptr<QSoundEffect> current_;
};

}  // namespace tellhaven
