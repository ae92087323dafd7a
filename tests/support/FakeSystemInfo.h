/*
 * Answers each system query with the matching public field, so a test sets the version, build,
 * operating system or languages before the code under test reads them.
 */
#pragma once

#include "platform/SystemInfo.h"

namespace tellhaven {

// A system that says what the test sets.
class FakeSystemInfo final : public SystemInfo {
public:
    std::optional<QString> applicationVersion() override { return version; }
    std::optional<QString> applicationBuild() override { return build; }
    QString operatingSystem() override { return system; }
    QStringList preferredLanguages() override { return languages; }

    // Setting version or build to nullopt makes that query report none.
    std::optional<QString> version = QStringLiteral("0.1.0");
    std::optional<QString> build = QStringLiteral("42");
    QString system = QStringLiteral("Debian GNU/Linux 12 (bookworm), kernel 6.1.0");
    QStringList languages{QStringLiteral("en-GB")};
};

}  // namespace tellhaven
