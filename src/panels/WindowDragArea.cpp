/*
 * Turns mouse input on the panel's background into window moves, clicks, a context menu and tool
 * tips. A left press is recorded in press_. Later moves either start a drag or leave the press a
 * click, which the release then reports. A drag is handed to the window manager or done here from
 * the recorded corner. Right presses rebuild the menu from the provider each time.
 */
#include "panels/WindowDragArea.h"

#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include <cmath>

namespace tellhaven {

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

WindowDragArea::WindowDragArea(QWidget* parent) : QWidget(parent) {}

WindowDragArea::~WindowDragArea() = default;

QMenu* WindowDragArea::openMenu() const { return menu_ && menu_->isVisible() ? menu_ : nullptr; }

void WindowDragArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        beginPress(event, false);
    else if (event->button() == Qt::RightButton)
        showMenu(event);
    else
        event->ignore();
}

// Qt sends the second press of a double click as this event instead of a press.
void WindowDragArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        beginPress(event, true);
    else
        mousePressEvent(event);
}

void WindowDragArea::beginPress(QMouseEvent* event, bool second) {
    // The window's corner at the press lets a manual drag place the window at that corner plus the
    // pointer's total travel, so no error builds up from move to move.
    press_ = Press{event->globalPosition(), window()->pos(), second};
}

void WindowDragArea::mouseMoveEvent(QMouseEvent* event) {
    if (!press_) return;
    Press& press = *press_;
    // Pressed at (100, 100), a move to (102, 102) is 2.83 points away and stays a click; a move to
    // (103, 100) starts the drag.
    if (!press.dragging && distance(event->globalPosition(), press.pointer) >= dragDistance) {
        press.dragging = true;
        QWindow* handle = window()->windowHandle();
        // With no native handle, or when the system move is refused, the window is moved here on
        // each move event instead.
        press.systemMove = handle && handle->startSystemMove();
    }
    if (press.dragging && !press.systemMove)
        window()->move(press.window + (event->globalPosition() - press.pointer).toPoint());
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !press_) return;
    const Press press = *std::exchange(press_, std::nullopt);
    if (press.dragging || distance(event->globalPosition(), press.pointer) >= dragDistance) return;
    if (onClick) onClick();
    // A double click reaches here twice, so it gives onClick twice and onDoubleClick once.
    if (press.second && onDoubleClick) onDoubleClick();
}

void WindowDragArea::showMenu(QMouseEvent* event) {
    std::vector<MenuAction> entries = menu ? menu() : std::vector<MenuAction>{};
    if (entries.empty()) {
        event->ignore();
        return;
    }
    delete menu_;
    menu_ = new QMenu(this);
    for (const MenuAction& entry : entries) {
        // Queued, so that the entry runs once the menu has closed.
        connect(menu_->addAction(entry.title), &QAction::triggered, this, [run = entry.run] { run(); },
                Qt::QueuedConnection);
    }
    if (menuTail) menuTail(*menu_);
    menu_->popup(event->globalPosition().toPoint());
}

bool WindowDragArea::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const std::optional<QString> text = toolTip ? toolTip() : std::nullopt;
    if (!text || text->isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), *text, this);
    }
    return true;
}

}  // namespace tellhaven
