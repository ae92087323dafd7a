/*
 * Composes the plain-text report, one item per line: the application's and recorder's versions,
 * the operating system, up to three preferred languages, two permissions, the last check results
 * and up to the last 40 events.
 */
#include "automation/Diagnostics.h"

#include "automation/VoiceMemosAX.h"
#include "platform/Accessibility.h"
#include "platform/Bundles.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"

namespace tellhaven {

namespace {

constexpr int reportedLanguages = 3;
constexpr int reportedEvents = 40;

QString orUnknown(const std::optional<QString>& value) { return value.value_or(QStringLiteral("?")); }

// A value of the information dictionary that is a string; anything else is unknown.
std::optional<QString> infoString(const std::optional<QVariantMap>& info, const char* key) {
    if (!info) return std::nullopt;
    // Only a QString value counts; a number stored under the key, for instance, reads as unknown
    // rather than being converted.
    const QVariant value = info->value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

QString allowed(bool yes) { return yes ? QStringLiteral("allowed") : QStringLiteral("NOT allowed"); }

}  // namespace

QString Diagnostics::report() const {
    QStringList lines;
    lines << QStringLiteral("Tellhaven ") + orUnknown(p_.system.applicationVersion()) + QStringLiteral(" (") +
                 orUnknown(p_.system.applicationBuild()) + QStringLiteral(")");
    lines << p_.system.operatingSystem();

    std::optional<QVariantMap> recorderInfo;
    // When the recorder's location can't be found, recorderInfo stays empty and both recorder
    // version fields print "?".
    if (auto location = p_.workspace.urlForApplication(VoiceMemosAX::bundleIdentifier))
        recorderInfo = p_.bundles.infoDictionary(*location);
    lines << QStringLiteral("Voice Memos ") + orUnknown(infoString(recorderInfo, "CFBundleShortVersionString")) +
                 QStringLiteral(" (") + orUnknown(infoString(recorderInfo, "CFBundleVersion")) + QStringLiteral(")");

    // mid(0, 3) takes the first three languages, or all of them when fewer are listed.
    lines << QStringLiteral("Language: ") + p_.system.preferredLanguages().mid(0, reportedLanguages).join(QStringLiteral(", "));
    lines << QStringLiteral("Accessibility: ") + allowed(p_.accessibility.isProcessTrusted(false));
    lines << QStringLiteral("Microphone: ") + allowed(p_.microphoneGranted());

    lines << QString() << QStringLiteral("Checks:");
    for (const Check& check : checks())
        lines << QStringLiteral("  [") + (check.ok ? QStringLiteral("ok") : QStringLiteral("FAIL")) + QStringLiteral("] ") +
                     check.name + QStringLiteral(": ") + check.detail;
    // An empty result list, as before the first completed run, gets a placeholder instead of no
    // lines.
    if (checks().empty()) lines << QStringLiteral("  (not run yet)");

    lines << QString() << QStringLiteral("Recent events:");
    // qMax keeps the start at 0: with 25 events all are listed; with 60, only the last 40, from
    // index 20.
    for (const QString& event : events().mid(qMax(0, events().size() - reportedEvents))) lines << QStringLiteral("  ") + event;
    if (events().isEmpty()) lines << QStringLiteral("  (none)");

    return lines.join(QLatin1Char('\n'));
}

}  // namespace tellhaven
