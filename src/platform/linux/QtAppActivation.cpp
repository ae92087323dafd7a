/*
 * Tracks whether a window of this application has the keyboard focus and brings one forward on
 * request. On each focus change the handler remembers the last active work window that isOurs
 * accepts, and notifies observers only when isActive differs from the value last seen. activate
 * raises target: the remembered window while visible, else the first visible work window of ours.
 */
#include "platform/linux/QtAppActivation.h"

#include "platform/linux/WorkWindow.h"

#include <QApplication>
#include <QWindow>

namespace tellhaven {

QtAppActivation::QtAppActivation(std::function<bool(const QWidget*)> isOurs) : isOurs_(std::move(isOurs)) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QWidget* window = QApplication::activeWindow();
        if (window && isWorkWindow(window) && isOurs_(window)) lastActive_ = window;
        const bool active = isActive();
        if (active == wasActive_) return;
        wasActive_ = active;
        observers_.notify();
    });
    // Seeded here so that the first focus change notifies only if it changes this state.
    wasActive_ = isActive();
}

bool QtAppActivation::isActive() const {
    const QWidget* active = QApplication::activeWindow();
    return active && isOurs_(active);
}

void QtAppActivation::activate() {
    QWidget* window = target();
    if (!window) return;
    window->raise();
    window->activateWindow();
}

Subscription QtAppActivation::observe(std::function<void()> changed) {
    return observers_.observe(std::move(changed));
}

QWidget* QtAppActivation::target() const {
    // lastActive_ is a QPointer, so a deleted window reads as null and the search below runs.
    if (lastActive_ && lastActive_->isVisible()) return lastActive_;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isWorkWindow(widget) && widget->isVisible() && isOurs_(widget)) return widget;
    return nullptr;
}

}  // namespace tellhaven
