#pragma once

#include "services/CallWatcher.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace tellhaven {

class Diagnostics;
class WindowList;
class Workspace;

// Compares the running applications and the windows on screen with what there was when the
// recording began, and remembers whether anything new looks like a call. Main thread only.
class CallSignWatcher final : public CallWatcher {
public:
    CallSignWatcher(Workspace& workspace, WindowList& windows, Diagnostics& diagnostics);

    void reset() override;
    void sample() override;
    bool sawClue() const override { return sawClue_; }

    static bool looksLikeCall(const QString& text);

private:
    QMap<QString, int> windowOwners();
    void clue(const QString& what);

    Workspace& workspace_;
    WindowList& windows_;
    Diagnostics& diagnostics_;
    QSet<QString> baselineApps_;
    QMap<QString, int> baselineWindows_;
    bool sawClue_ = false;
};

}  // namespace tellhaven
