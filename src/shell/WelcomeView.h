#pragma once

#include "panels/Theme.h"
#include "runtime/Duration.h"
#include "runtime/Observed.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tellhaven {

class AppModel;
class LogoView;
class NotificationPermission;
class Notifier;
class Preferences;
class Runtime;
class UpdateController;
class Workspace;

// What the welcome window works with; all of it outlives the window.
struct WelcomeServices {
    AppModel& model;
    Runtime& runtime;
    Preferences& preferences;
    Notifier& notifier;
    NotificationPermission& notificationPermission;
    UpdateController& updates;
    Workspace& workspace;
    // Brings the settings window forward.
    std::function<void()> showSettings;
    // The terms of use; without them the terms line links nowhere.
    std::optional<QUrl> terms;
};

// The welcome window's content: the permissions the application needs, the login item and update
// switches, the call heads-up, the privacy promise, the terms, and the button that closes it.
// While shown it reads the notification permission again every second.
class WelcomeView final : public QWidget {
public:
    WelcomeView(WelcomeServices services, std::function<void()> close, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

    bool notificationsAllowed() const { return notificationsAllowed_; }
    QPushButton& startButton() const { return *start_; }

    static constexpr Duration refreshInterval = seconds(1);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* permissionRows();
    QWidget* toggles();
    QWidget* headsUp();
    QWidget* privacyLine();
    QWidget* termsLine();
    QString linkedTerms(const QColor& accent) const;
    void allowNotifications();
    void showPermissions();
    void checkNotifications();
    void scheduleRefresh();

    WelcomeServices s_;
    std::function<void()> close_;
    bool notificationsAllowed_ = false;
    // A refresh belongs to one showing: hiding the view ends it.
    int showing_ = 0;
    LogoView* logo_ = nullptr;
    QLabel* headsUpText_ = nullptr;
    QLabel* terms_ = nullptr;
    QStackedWidget* accessibility_ = nullptr;
    QStackedWidget* microphone_ = nullptr;
    QStackedWidget* notifications_ = nullptr;
    QPushButton* start_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
