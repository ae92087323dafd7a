#pragma once

#include "platform/SystemLog.h"

#include <QByteArray>

namespace tellhaven {

// The system log on Linux: syslog under the ident "tellhaven", each line prefixed with its
// subsystem and category, which syslog has no field for. With TELLHAVEN_LOG_STDERR set, every
// line also goes to standard error. Safe from any thread.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog(const QString& subsystem, const QString& category);
    void write(Level level, const QString& message) override;

private:
    QByteArray prefix_;
    bool toStandardError_;
};

}  // namespace tellhaven
