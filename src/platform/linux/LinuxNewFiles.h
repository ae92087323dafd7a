#pragma once

#include "platform/NewFiles.h"

namespace tellhaven {

// New files on Linux: the content goes to a temporary file in the same folder, which then takes
// the name with renameat2(RENAME_NOREPLACE), or with link() where the file system lacks that;
// where it lacks both, the file is created exclusively and written in place. Nothing temporary
// or half-written stays behind. Safe from any thread.
class LinuxNewFiles final : public NewFiles {
public:
    // What the file system is taken to lack, so that tests can take each way.
    struct Lacks {
        bool renameNoReplace = false;
        bool hardLinks = false;
    };

    LinuxNewFiles() = default;
    explicit LinuxNewFiles(Lacks lacks) : lacks_(lacks) {}
    Result create(const QString& path, const QByteArray& content) override;

private:
    Lacks lacks_{};
};

}  // namespace tellhaven
