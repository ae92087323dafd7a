#pragma once

#include "platform/SystemLog.h"

#include <vector>

namespace tellhaven {

// Keeps every line written, in order, with its level.
class FakeSystemLog final : public SystemLog {
public:
    struct Line {
        Level level;
        QString message;
        friend bool operator==(const Line&, const Line&) = default;
    };

    void write(Level level, const QString& message) override { lines.push_back({level, message}); }

    std::vector<Line> lines;
};

}  // namespace tellhaven
