#pragma once

#include <QByteArray>
#include <QString>

namespace tellhaven {

// Makes files only where nothing is: an existing file is never replaced, and a file is there
// complete or not at all.
class NewFiles {
public:
    enum class Outcome { created, taken, failed };
    struct Result {
        Outcome outcome = Outcome::failed;
        QString error;  // only for failed: what the file system said
    };

    virtual ~NewFiles() = default;
    // `taken` when something already has the name `path`.
    virtual Result create(const QString& path, const QByteArray& content) = 0;
};

}  // namespace tellhaven
