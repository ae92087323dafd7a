/*
 * Builds the app model, keeps the process-wide model pointer, and computes the recording's elapsed
 * time.
 */
#include "app/AppModel.h"

#include "platform/Accessibility.h"
#include "platform/Permissions.h"
#include "app/MenuBarController.h"

namespace tellhaven {

namespace {
AppModel* sharedModel = nullptr;
}  // namespace

AppModel::AppModel(Services services)
    : accessibilityGranted(services.accessibility.isProcessTrusted(false)),
      microphoneGranted(services.permissions.microphone() == PermissionStatus::authorized),
      s_(std::move(services)) {}

AppModel::~AppModel() {
    // Clears the pointer only if this model is the registered one, so a newer model stays
    // registered.
    if (sharedModel == this) sharedModel = nullptr;
}

AppModel* AppModel::shared() { return sharedModel; }

void AppModel::setShared(AppModel* model) { sharedModel = model; }

double AppModel::elapsed(const QDateTime& t) const {
    const Phase::Recording* recording = phase().recording();
    if (!recording) return 0;
    // Elapsed time leaves out paused time. For example, started 100 s ago, with 20 s paused
    // earlier and paused now for 10 s, it gives 70 s; a negative result gives 0.
    double current = pausedSince_ ? pausedSince_->msecsTo(t) / 1000.0 : 0;
    double value = recording->since.msecsTo(t) / 1000.0 - pausedAccumulated_ - current;
    return value >= 0 ? value : 0;
}

}  // namespace tellhaven
