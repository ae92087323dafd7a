#pragma once

#include "platform/Sounds.h"

#include <QStringList>

namespace tellhaven {

// The desktop's sounds: records each play as "application:name" or "system:name", and each stop.
class FakeSounds final : public Sounds {
public:
    void play(Source source, const QString& name) override {
        played << (source == Source::system ? "system:" : "application:") + name;
        playing = true;
    }
    void stop() override {
        ++stops;
        playing = false;
    }

    QStringList played;
    int stops = 0;
    bool playing = false;
};

}  // namespace tellhaven
