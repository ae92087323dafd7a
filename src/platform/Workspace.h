#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

struct RunningApplication {
    std::int64_t pid = 0;
    QString bundleIdentifier;
    QString localizedName;
    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// The desktop's applications: which run, where they live, opening and bringing them forward;
// and the links it opens.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual std::vector<RunningApplication> runningApplications(const QString& bundleIdentifier) = 0;
    // Every running application, in the desktop's order.
    virtual std::vector<RunningApplication> allRunningApplications() = 0;
    // The location of an installed application's bundle, or none.
    virtual std::optional<QString> urlForApplication(const QString& bundleIdentifier) = 0;
    // Opens (or reopens) the application at `url`; `completion` gets an error text or none, on any thread.
    virtual void openApplication(const QString& url, bool activates,
                                 std::function<void(std::optional<QString> error)> completion) = 0;
    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    // Opens a web page, or a settings pane where the desktop has one, with the desktop's handler.
    virtual void openURL(const QUrl& url) = 0;
};

}  // namespace tellhaven
