#include "shell/SettingsView.h"

#include "app/AppModel.h"
#include "shell/GeneralSettings.h"
#include "shell/PromptSettings.h"
#include "shell/RecordingSettings.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace tellhaven {

SettingsView::SettingsView(SettingsServices services, QWidget* parent)
    : QWidget(parent), model_(services.model), tabs_(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    auto* general = new GeneralSettings(services);
    general->setObjectName("general");
    tabs_->addTab(general, "General");
    auto* recording = new RecordingSettings(services);
    recording->setObjectName("recording");
    tabs_->addTab(recording, "Recording");
    auto* prompts = new PromptSettings(services);
    prompts->setObjectName("prompts");
    tabs_->addTab(prompts, "Prompts");
    setFixedSize(480, 600);
    // After the tabs' own observers: a tab that shows already serves the request itself.
    requestObservation_ = model_.settingsScrollRequest.observe([this] { selectForRequest(); });
    selectForRequest();
}

QString SettingsView::tab() const { return tabs_->currentWidget()->objectName(); }

void SettingsView::selectForRequest() {
    const auto& request = model_.settingsScrollRequest();
    if (!request) return;
    tabs_->setCurrentIndex(request->target == "calls" ? 2 : 0);
}

}  // namespace tellhaven
