/*
 * Answers system-info questions from the version and build strings given at construction, from
 * QSysInfo for the distribution and kernel, and from the system locale for languages.
 */
#include "platform/linux/DesktopSystemInfo.h"

#include <QLocale>
#include <QSysInfo>

namespace tellhaven {

namespace {

// Only the empty string becomes no value; text of spaces alone is kept.
std::optional<QString> known(const QString& value) {
    if (value.isEmpty()) return std::nullopt;
    return value;
}

}  // namespace

DesktopSystemInfo::DesktopSystemInfo(QString version, QString build)
    : version_(std::move(version)), build_(std::move(build)) {}

std::optional<QString> DesktopSystemInfo::applicationVersion() { return known(version_); }

std::optional<QString> DesktopSystemInfo::applicationBuild() { return known(build_); }

QString DesktopSystemInfo::operatingSystem() {
    // The distribution's name and the kernel version, joined by ", kernel ".
    return QSysInfo::prettyProductName() + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
}

QStringList DesktopSystemInfo::preferredLanguages() { return QLocale::system().uiLanguages(); }

}  // namespace tellhaven
