#pragma once

#include "shell/SettingsForm.h"
#include "shell/SettingsServices.h"

class QFormLayout;
class QWidget;

namespace tellhaven {

class PreferenceBinding;

// The Prompts tab: offers at meetings and calls, the apps never to ask about, and how to keep
// incoming calls from ending a recording. Its last section is the target "calls".
class PromptSettings final : public SettingsForm {
public:
    explicit PromptSettings(SettingsServices services, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMeetings();
    void buildCalls();
    void buildAboutCalls();
    // Reads the calendar access again; the answer may come from another thread.
    void readCalendarAccess();
    void showCalendarAccess();
    void showNeverList();
    QString applicationName(const QString& bundleId) const;

    SettingsServices s_;
    PreferenceBinding* binding_;
    bool calendarAllowed_ = false;
    bool calendarDenied_ = false;
    QWidget* neverList_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tellhaven
