/*
 * Checks that SyslogSystemLog copies each written line to standard error only when
 * TELLHAVEN_LOG_STDERR is set. Each copied line is prefixed with "[subsystem:category]" and ends
 * with a newline.
 */
#include "platform/linux/SyslogSystemLog.h"

#include <QtGlobal>

#include <gtest/gtest.h>

using namespace tellhaven;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Syslog itself cannot be read back here; standard error carries the same lines.
TEST(SyslogSystemLog, CopiesPrefixedLinesToStandardErrorOnlyWhenAsked) {
    // Both settings run in one test, and the variable is cleared at the end, so later tests do not
    // inherit it.
    for (const bool asked : {true, false}) {
        if (asked)
            qputenv("TELLHAVEN_LOG_STDERR", "1");
        else
            qunsetenv("TELLHAVEN_LOG_STDERR");
        SyslogSystemLog log("com.ardenwick.tellhaven", "ax");

        CaptureStderr();
        log.write(SystemLog::Level::defaultLevel, "selected the newest recording in the list");
        log.write(SystemLog::Level::error, "rename attempt 2: typed 9 characters, field shows 8");
        const std::string written = GetCapturedStderr();

        // Lines at both the default and the error level are copied the same way; the level adds
        // nothing to the text.
        EXPECT_EQ(written, asked ? "[com.ardenwick.tellhaven:ax] selected the newest recording in the list\n"
                                   "[com.ardenwick.tellhaven:ax] rename attempt 2: typed 9 characters, field shows 8\n"
                                 : "");
    }
    qunsetenv("TELLHAVEN_LOG_STDERR");
}

}  // namespace
