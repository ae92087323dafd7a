#pragma once

#include <QString>

namespace tellhaven {

// Short sounds played on the default output. Main thread only.
class Sounds {
public:
    enum class Source {
        application,  // the sounds this application ships
        system,       // the sounds the desktop offers by name
    };

    virtual ~Sounds() = default;
    // Starts the sound `name` from `source`; a name it does not have plays nothing.
    virtual void play(Source source, const QString& name) = 0;
    // Stops the sound started last, if it still plays.
    virtual void stop() = 0;
};

}  // namespace tellhaven
