#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <optional>

namespace tellhaven {

// The newest release as the update feed describes it.
struct UpdateRelease {
    QVersionNumber version;
    QString notes;  // plain text
    QUrl url;       // the archive
    QByteArray sha256;
    qint64 size = 0;
    friend bool operator==(const UpdateRelease&, const UpdateRelease&) = default;
};

// The application's update feed and the archives it names. Nothing fetched is ever run.
class UpdateFeed {
public:
    // The release, or why there is none to read.
    struct Fetched {
        std::optional<UpdateRelease> release;
        QString problem;
    };
    // The saved file's path, or why none was saved.
    struct Saved {
        std::optional<QString> path;
        QString problem;
    };

    virtual ~UpdateFeed() = default;
    // Reads the feed only once its signature shows it is ours. `done` is called once, on any thread.
    virtual void fetch(std::function<void(Fetched)> done) = 0;
    // Saves the release's archive in `folder` as `name`, or as a free variant of it, replacing no
    // file; kept only when its size and SHA-256 are the feed's. `done` is called once, on any thread.
    virtual void download(const UpdateRelease& release, const QString& folder, const QString& name,
                          std::function<void(Saved)> done) = 0;
};

}  // namespace tellhaven
