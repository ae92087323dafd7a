#include "app/AppModel.h"

namespace tellhaven {

void AppModel::startArmedTranscriptExport() {
    // The export itself, which watches the recorder's list for the transcript, is not part of
    // this build yet; the candidate is taken all the same, so that it is used once.
    exportCandidate_.reset();
}

}  // namespace tellhaven
