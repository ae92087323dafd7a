#pragma once

#include "automation/Diagnostics.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "platform/linux/PlistBundles.h"
#include "support/FakeAXTree.h"
#include "support/FakeKeyEvents.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeSystemLog.h"
#include "support/FakeWorkspace.h"
#include "support/VirtualScheduler.h"

namespace tellhaven {

// The engine over an accessibility tree built by hand, on virtual time: for shapes of the
// recorder's tree that the stand-in never shows.
struct TreeEngine {
    VirtualScheduler runtime;
    FakeAXTree tree;
    FakeWorkspace workspace;
    PlistBundles bundles;
    VoiceMemosLabels labels{workspace, bundles};
    FakeSystemLog log;
    FakeSystemInfo system;
    Diagnostics diagnostics{{runtime, tree, workspace, bundles, system, [] { return false; }}};
    FakeKeyEvents keys;
    VoiceMemosAX engine{{runtime, tree, keys, workspace, labels, log, diagnostics}};
};

}  // namespace tellhaven
