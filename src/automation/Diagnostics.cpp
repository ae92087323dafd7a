/*
 * Keeps the shared Diagnostics pointer and appends time-stamped lines to the observed event list,
 * capped at the newest 60.
 */
#include "automation/Diagnostics.h"

#include "runtime/Runtime.h"

#include <QLocale>
#include <QtGlobal>

namespace tellhaven {

namespace {

constexpr qsizetype keptEvents = 60;

Diagnostics* sharedInstance = nullptr;

}  // namespace

Diagnostics::Diagnostics(Platform platform) : p_(std::move(platform)) {}

Diagnostics& Diagnostics::shared() {
    if (!sharedInstance) qFatal("Diagnostics::shared() was used before setShared()");
    return *sharedInstance;
}

void Diagnostics::setShared(Diagnostics* instance) {
    sharedInstance = instance;
}

void Diagnostics::record(const QString& message) {
    const QString time = QLocale().toString(p_.runtime.wallNow().toLocalTime(), QStringLiteral("HH:mm:ss"));
    events.mutate([&](QStringList& lines) {
        lines.append(time + QStringLiteral("  ") + message);
        // Trims from the front, so with 61 lines after the append the oldest one is dropped and
        // the newest 60 stay.
        if (lines.size() > keptEvents) lines.remove(0, lines.size() - keptEvents);
    });
}

}  // namespace tellhaven
