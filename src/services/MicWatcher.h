#pragma once

#include <QString>

#include <functional>

namespace tellhaven {

// Tells when a call application starts using the microphone.
class MicWatcher {
public:
    struct Source {
        QString bundleID;
        QString name;
    };

    virtual ~MicWatcher() = default;
    virtual void start() = 0;

    // Called on the main thread, once for each newly seen application.
    std::function<void(const Source&)> onNewSource;
};

}  // namespace tellhaven
