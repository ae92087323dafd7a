#pragma once

#include "platform/linux/LinuxNewFiles.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace tellhaven {

// New files on the real file system, with what a test makes happen first: something else taking
// the name, or a failure.
class ScriptedNewFiles final : public NewFiles {
public:
    Result create(const QString& path, const QByteArray& content) override {
        tried << path;
        if (beforeCreate) beforeCreate(path);
        if (failure) return {Outcome::failed, *failure};
        return real.create(path, content);
    }

    std::function<void(const QString& path)> beforeCreate;
    std::optional<QString> failure;
    QStringList tried;
    LinuxNewFiles real;
};

}  // namespace tellhaven
