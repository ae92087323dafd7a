#pragma once

#include "runtime/Observed.h"

#include <QString>
#include <QStringList>

namespace tellhaven {

class Runtime;

// The application's in-memory record of what happened, shown in the diagnostics section.
// Lives on the main thread.
class Diagnostics {
public:
    explicit Diagnostics(Runtime& runtime);

    // The instance the whole application writes to; installed once by main() or a test fixture.
    static Diagnostics& shared();
    static void setShared(Diagnostics* instance);

    // Appends "HH:mm:ss  message" (local time) and keeps only the newest lines.
    void record(const QString& message);

    // Oldest first.
    Observed<QStringList> events;

private:
    Runtime& runtime_;
};

}  // namespace tellhaven
