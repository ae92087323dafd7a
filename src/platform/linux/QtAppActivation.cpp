#include "platform/linux/QtAppActivation.h"

#include <QApplication>
#include <QWindow>

namespace tellhaven {

namespace {

// Menus and tool tips are top-level widgets too, but never windows a user works in.
bool isWorkWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

QtAppActivation::QtAppActivation(std::function<bool(const QWidget*)> isOurs) : isOurs_(std::move(isOurs)) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        QWidget* window = QApplication::activeWindow();
        if (window && isWorkWindow(window) && isOurs_(window)) lastActive_ = window;
    });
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

QWidget* QtAppActivation::target() const {
    if (lastActive_ && lastActive_->isVisible()) return lastActive_;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isWorkWindow(widget) && widget->isVisible() && isOurs_(widget)) return widget;
    return nullptr;
}

}  // namespace tellhaven
