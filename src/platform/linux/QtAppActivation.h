#pragma once

#include "platform/AppActivation.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tellhaven {

// This application's windows in this process. Some top-level windows here may play another
// application (the stand-in recorder's): `isOurs` tells them apart, and they never count.
class QtAppActivation final : public QObject, public AppActivation {
    Q_OBJECT
public:
    explicit QtAppActivation(std::function<bool(const QWidget* window)> isOurs);

    bool isActive() const override;
    // Raises the window of ours that last had the keyboard, else any window of ours on screen.
    void activate() override;
    Subscription observe(std::function<void()> changed) override;

private:
    QWidget* target() const;

    std::function<bool(const QWidget*)> isOurs_;
    QPointer<QWidget> lastActive_;
    bool wasActive_ = false;
    Observers observers_;
};

}  // namespace tellhaven
