#pragma once

#include <QString>

namespace tellhaven {

// The system log, one handle per subsystem and category.
class SystemLog {
public:
    enum class Level { defaultLevel, error };
    virtual ~SystemLog() = default;
    virtual void write(Level level, const QString& message) = 0;
};

}  // namespace tellhaven
