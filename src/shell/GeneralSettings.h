#pragma once

#include "shell/SettingsForm.h"
#include "shell/SettingsServices.h"

#include <vector>

namespace tellhaven {

class PreferenceBinding;

// The General tab: permissions, the menu-bar item, the panel's look and level, compact views,
// what happens around a recording, the login item, updates, diagnostics and support links.
class GeneralSettings final : public SettingsForm {
public:
    explicit GeneralSettings(SettingsServices services, QWidget* parent = nullptr);

    // The meter's values as the Mic level row shows them, each cut to a whole number.
    static QString micLevelText(double currentDb, double thresholdDb, double silentFor);

private:
    void buildStatus();
    void buildMenuBar();
    void buildWindow();
    void buildCompactViews();
    void buildBehavior();
    void buildUpdates();
    void buildSupport();
    void showStatus();

    SettingsServices s_;
    PreferenceBinding* binding_;
    ToneLabel* micLevel_ = nullptr;
    QWidget* accessibilityRow_[2] = {};
    QWidget* microphoneRow_[2] = {};
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
