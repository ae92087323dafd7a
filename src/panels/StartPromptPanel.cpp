/*
 * Shows the offer card built by StartPromptView as a frameless, always-on-top tool window that
 * does not take focus, centred at the top of the primary screen, and starts a task on the
 * runtime's main executor that hides it after `showFor` seconds. Each show first hides any earlier
 * card, so at most one card and one dismissal task exist at a time. The button handlers and the
 * dismissal task hold weak copies of `alive_`, which dies with the panel, and call `hide` only
 * while it lives. `hide` cancels the pending task and leaves the view to be deleted by the event
 * loop.
 */
#include "panels/StartPromptPanel.h"

#include "app/Prefs.h"
#include "panels/StartPromptView.h"
#include "platform/DesktopWindows.h"
#include "platform/WindowCompositing.h"
#include "runtime/Runtime.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

namespace tellhaven {

StartPromptPanel::StartPromptPanel(Runtime& runtime, Preferences& preferences, DesktopWindows& desktop,
                                   const WindowCompositing& compositing)
    : runtime_(runtime), preferences_(preferences), desktop_(desktop), compositing_(compositing) {}

StartPromptPanel::~StartPromptPanel() {
    hide();
}

void StartPromptPanel::show(const Prompt& prompt, std::function<void()> onRecord,
                            std::function<void(const QString&)> onNever) {
    // Cancels the earlier card's dismissal task and sends its view away before the new one is
    // built.
    hide();

    // Each button takes the card away before its handler runs. The card goes later, never inside
    // the handler of its own button.
    auto record = [this, alive = std::weak_ptr(alive_), onRecord = std::move(onRecord)] {
        // `alive` expires once the panel is destroyed, so `this` is touched only while it still
        // exists; the caller's handler runs either way.
        if (!alive.expired()) hide();
        onRecord();
    };
    auto notNow = [this, alive = std::weak_ptr(alive_)] {
        if (!alive.expired()) hide();
    };
    auto never = [this, alive = std::weak_ptr(alive_), onNever = std::move(onNever)](const QString& identifier) {
        if (!alive.expired()) hide();
        onNever(identifier);
    };

    const auto scheme = Prefs::colorScheme(preferences_);
    // With no saved scheme the card follows the desktop; any saved scheme other than dark counts
    // as light.
    const Theme::Appearance appearance = !scheme                               ? Theme::systemAppearance()
                                         : *scheme == Prefs::ColorScheme::dark ? Theme::Appearance::dark
                                                                               : Theme::Appearance::light;
    card_ = new StartPromptView(prompt, appearance, std::move(record), std::move(notNow), std::move(never));
    card_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
    card_->setAttribute(Qt::WA_TranslucentBackground);
    card_->setAttribute(Qt::WA_ShowWithoutActivating);
    // The constructor has already fixed the card's size, so `rect()` here is the final card and
    // the mask follows its rounded outline.
    if (!compositing_.isActive())
        card_->setMask(QRegion(StartPromptView::outline(QRectF(card_->rect())).toFillPolygon().toPolygon()));
    card_->setWindowTitle("Tellhaven");
    // Example: a free area 1920 wide from x 0 puts the card's left edge at 960 − 220 = 740, 20
    // pixels below the area's top; with no primary screen the card is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        card_->move(area.x() + area.width() / 2 - StartPromptView::cardWidth / 2, area.top() + topMargin);
    }
    card_->show();
    desktop_.showOnAllDesktops(*card_);
    card_->raise();

    // The handle is kept so that `hide` can cancel the dismissal when the card goes earlier.
    dismissTask_ = spawn(runtime_.main(), dismissLater(this, alive_));
}

void StartPromptPanel::hide() {
    if (dismissTask_) dismissTask_->cancel();
    dismissTask_.reset();
    // `card_` is a QPointer, so it is also null if the view was deleted elsewhere.
    if (!card_) return;
    card_->hide();
    // Deleted later rather than now, because `hide` may be running inside one of the card's own
    // button handlers.
    card_->deleteLater();
    card_ = nullptr;
}

Task<> StartPromptPanel::dismissLater(StartPromptPanel* panel, std::weak_ptr<int> alive) {
    co_await sleepFor(seconds(showFor));
    // Cancelled when its card went before.
    bool cancelled = co_await currentTaskCancelled();
    // `alive` expires when the panel was destroyed during the sleep; `panel` is then never
    // touched.
    if (cancelled || alive.expired()) co_return;
    panel->hide();
}

}  // namespace tellhaven
