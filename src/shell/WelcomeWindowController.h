#pragma once

#include "shell/WelcomeView.h"

#include <QList>
#include <QRect>

#include <functional>
#include <memory>

namespace tellhaven {

// The one welcome window: made at the first `show()`, centred, hidden when closed, kept for good.
class WelcomeWindowController {
public:
    // `screens` gives the available areas of the screens there are now.
    WelcomeWindowController(WelcomeServices services, std::function<QList<QRect>()> screens);
    ~WelcomeWindowController();

    // The application's instance, installed once by main(); tests build their own.
    static WelcomeWindowController& shared();
    static void setShared(WelcomeWindowController* instance);

    // Brings the window forward in the look the "appearance" preference asks for now.
    void show();

    // None until the first `show()`.
    QWidget* window() const { return window_.get(); }
    WelcomeView* view() const { return view_; }

private:
    void create();

    WelcomeServices s_;
    std::function<QList<QRect>()> screens_;
    std::unique_ptr<QWidget> window_;
    WelcomeView* view_ = nullptr;
};

}  // namespace tellhaven
