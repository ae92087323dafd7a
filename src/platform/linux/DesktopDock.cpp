/*
 * Shows attention and the tile through the desktop's task bar. requestUserAttention sets the
 * urgency hint on at most one window at a time, and cancelUserAttentionRequest clears it only for
 * the request number that set it. displayTile gives every work window of ours one icon: drawn at
 * the given lift, or the application's own.
 */
#include "platform/linux/DesktopDock.h"

#include "platform/linux/HoppingIconView.h"
#include "platform/linux/WorkWindow.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace tellhaven {

DesktopDock::DesktopDock(std::optional<QByteArray> display, std::function<QWidget*()> attentionWindow, QImage icon,
                         std::function<bool(const QWidget*)> isOurs)
    : urgency_(std::move(display)),
      attentionWindow_(std::move(attentionWindow)),
      icon_(std::move(icon)),
      isOurs_(std::move(isOurs)) {}

int DesktopDock::requestUserAttention() {
    const int request = ++lastRequest_;
    // The earlier hint is cleared first, so two windows are never urgent. A request still gets a
    // number when no window asks for attention.
    if (marked_) urgency_.set(marked_->window, false);
    marked_.reset();
    if (QWidget* window = attentionWindow_()) {
        marked_ = Marked{request, static_cast<unsigned long>(window->winId())};
        urgency_.set(marked_->window, true);
    }
    return request;
}

void DesktopDock::cancelUserAttentionRequest(int request) {
    if (!marked_ || marked_->request != request) return;
    urgency_.set(marked_->window, false);
    marked_.reset();
}

void DesktopDock::displayTile(std::optional<double> lift) {
    Shown now{lift, {}};
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isWorkWindow(widget) && isOurs_(widget)) now.windows.push_back(widget);
    // Compares pointer lists in topLevelWidgets order, so a window opened or closed, or a new
    // lift, sets the icons again.
    if (shown_ && shown_->lift == now.lift && shown_->windows == now.windows) return;
    shown_ = std::move(now);
    // A window given an empty icon shows no icon at all, not the application's: it gets that back
    // by name.
    const QIcon icon =
        lift ? QIcon(QPixmap::fromImage(HoppingIconView::draw(icon_, *lift))) : QApplication::windowIcon();
    for (QWidget* widget : shown_->windows) widget->setWindowIcon(icon);
}

}  // namespace tellhaven
