/*
 * Builds the welcome window lazily, on the first show(): a bare top-level widget holding one
 * WelcomeView, fixed at 520×690 and centred on the first area the screens callback returns. Each
 * show() reads the colour-scheme preference again and applies it twice: to the window's palette
 * through applyLook, and to the view's appearance. The close callback handed to the view records
 * that the welcome was seen and then closes the window, which hides it while window_ keeps owning
 * it. shared() dereferences a process-wide pointer, so setShared must run before any call to it.
 */
#include "shell/WelcomeWindowController.h"

#include "app/Prefs.h"
#include "platform/Preferences.h"
#include "shell/WindowLook.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tellhaven {

namespace {

// Null until setShared installs an instance; shared() does no check.
WelcomeWindowController* sharedInstance = nullptr;

}  // namespace

WelcomeWindowController& WelcomeWindowController::shared() { return *sharedInstance; }

void WelcomeWindowController::setShared(WelcomeWindowController* instance) { sharedInstance = instance; }

WelcomeWindowController::WelcomeWindowController(WelcomeServices services, std::function<QList<QRect>()> screens)
    : s_(std::move(services)), screens_(std::move(screens)) {}

WelcomeWindowController::~WelcomeWindowController() = default;

void WelcomeWindowController::create() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window_->setWindowTitle("Welcome to Tellhaven");
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new WelcomeView(
        s_,
        [this] {
            // The flag is stored before the window closes, so the preference is set whenever the
            // view asks to close, whatever happens to the window afterwards.
            s_.preferences.setValue("welcomeSeen", true);
            if (window_) window_->close();
        },
        window_.get());
    layout->addWidget(view_);
    window_->setFixedSize(520, 690);
    // Only the first area is used. The frame's centre is moved to that area's centre, so a
    // 1920×1055 area starting at y 25 puts the 520×690 window in its middle. With no areas, Qt's
    // default placement stands.
    if (const QList<QRect> areas = screens_(); !areas.isEmpty()) {
        QRect frame(QPoint(), window_->size());
        frame.moveCenter(areas.first().center());
        window_->setGeometry(frame);
    }
}

void WelcomeWindowController::show() {
    // The window and view are built once and reused for every later show.
    if (!window_) create();
    const std::optional<Prefs::ColorScheme> scheme = Prefs::colorScheme(s_.preferences);
    applyLook(*window_, scheme);
    // No stored scheme means following the desktop, so the view takes the system appearance rather
    // than a fixed one.
    view_->setAppearance(!scheme                              ? Theme::systemAppearance()
                         : *scheme == Prefs::ColorScheme::dark ? Theme::Appearance::dark
                                                               : Theme::Appearance::light);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tellhaven
