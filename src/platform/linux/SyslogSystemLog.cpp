/*
 * Writes each message to syslog, and with the variable set also to standard error, as one line led
 * by a prefix built once per log.
 */
#include "platform/linux/SyslogSystemLog.h"

#include <QtGlobal>

#include <cstdio>
#include <mutex>

#include <syslog.h>

namespace tellhaven {

// Subsystem "update" and category "feed" give the prefix "[update:feed] ".
SyslogSystemLog::SyslogSystemLog(const QString& subsystem, const QString& category)
    : prefix_(QStringLiteral("[%1:%2] ").arg(subsystem, category).toUtf8()),
      toStandardError_(qEnvironmentVariableIsSet("TELLHAVEN_LOG_STDERR")) {
    // openlog is process-wide, so only the first log made opens it.
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("tellhaven", LOG_PID, LOG_USER); });
}

void SyslogSystemLog::write(Level level, const QString& message) {
    const QByteArray line = prefix_ + message.toUtf8();
    // Passing the line through "%s" prints percent signs in a message literally.
    syslog(level == Level::error ? LOG_ERR : LOG_NOTICE, "%s", line.constData());
    if (toStandardError_) std::fprintf(stderr, "%s\n", line.constData());
}

}  // namespace tellhaven
