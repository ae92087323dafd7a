#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;

namespace tellhaven {

class SystemInfo;
class Workspace;

// The About window: the logo with the name, the version and the application's credits. There is
// one window; showing it again brings it forward.
class AboutPanel {
public:
    // Links in the credits open with `workspace`.
    AboutPanel(Workspace& workspace, SystemInfo& system, std::optional<QUrl> tip);
    ~AboutPanel();

    void show();

    // The credits as rich text: what Tellhaven is and is not, the trademarks, privacy, and an
    // invitation to tip when there is a tip page.
    static QString credits(const std::optional<QUrl>& tip);

    // None until first shown.
    QWidget* window() const { return window_.get(); }

private:
    void build();

    Workspace& workspace_;
    SystemInfo& system_;
    std::optional<QUrl> tip_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace tellhaven
