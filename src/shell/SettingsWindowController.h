#pragma once

#include "runtime/Observed.h"
#include "shell/SettingsServices.h"

#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace tellhaven {

class SettingsView;

// The one settings window: made at the first `show()`, hidden when closed, kept for good.
class SettingsWindowController {
public:
    // `screens` gives the available areas of the screens there are now.
    SettingsWindowController(SettingsServices services, std::function<QList<QRect>()> screens);
    ~SettingsWindowController();

    // The application's instance, installed once by main(); tests build their own.
    static SettingsWindowController& shared();
    static void setShared(SettingsWindowController* instance);

    void show();
    // The look the "appearance" preference asks for; nothing before the window exists.
    void applyAppearance();

    // None until the first `show()`.
    QWidget* window() const { return window_.get(); }
    SettingsView* view() const { return view_; }

    static constexpr const char* autosaveName = "TellhavenSettingsWindow";

private:
    void create();

    SettingsServices s_;
    std::function<QList<QRect>()> screens_;
    std::unique_ptr<QWidget> window_;
    SettingsView* view_ = nullptr;
    Subscription preferencesObservation_;
    Subscription requestObservation_;
};

}  // namespace tellhaven
