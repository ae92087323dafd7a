#include "app/AppModel.h"

#include "automation/Diagnostics.h"

namespace tellhaven {

void AppModel::resetNaming() {
    namingStamp_.reset();
    namingMisses_ = 0;
    callHint.set(false);
    nameText.set(QString());
    namingStatus.set(NamingStatus::editing());
    confirmingDelete.set(false);
}

void AppModel::finishNaming() {
    // Without a stamp the export matches the recording by its title alone.
    if (exportCandidate_) exportCandidate_->stamp = namingStamp_;
    phase.set(Phase::idle());
    resetNaming();
    applyChrome();
    startArmedTranscriptExport();
    considerTipPrompt();
}

void AppModel::recordingGone() {
    exportCandidate_.reset();
    finishNaming();
    showNotice("Deleted in Voice Memos", 4);
    s_.diagnostics.record("Naming closed: the recording is no longer in Voice Memos' list");
}

}  // namespace tellhaven
