#include "panels/RecorderPanel.h"

#include "panels/RecorderWindowView.h"
#include "platform/WindowCompositing.h"
#include "platform/WindowDesktops.h"

#include <QMouseEvent>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

namespace tellhaven {

RecorderPanel::RecorderPanel(const WindowCompositing& compositing, WindowDesktops& desktops,
                             std::function<void()> onMouseDown)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      compositing_(compositing),
      desktops_(desktops),
      onMouseDown_(std::move(onMouseDown)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The compact recording panel's tip tells the time while the user works elsewhere.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    resize(initialSize);
    // The window's own events come before any view sees them: that is where the hook sits.
    create();
    windowHandle()->installEventFilter(this);
}

void RecorderPanel::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    // The view takes its new size after or before the window does; either way it is centred.
    content_->installEventFilter(this);
    centreContent();
}

void RecorderPanel::orderFrontRegardless() {
    show();
    raise();
}

void RecorderPanel::makeKeyAndOrderFront() {
    show();
    raise();
    activateWindow();
}

void RecorderPanel::orderOut() { hide(); }

std::optional<QRect> RecorderPanel::visibleArea() const {
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on) return std::nullopt;
    return on->availableGeometry();
}

// On the window itself: the widget's own flags would hide it to apply them.
void RecorderPanel::setFloating(bool floating) { windowHandle()->setFlag(Qt::WindowStaysOnTopHint, floating); }

void RecorderPanel::setOnAllDesktops(bool all) {
    allDesktops_ = all;
    desktops_.setOnAllDesktops(winId(), all);
}

void RecorderPanel::observeFrame(std::function<void()> resized, std::function<void()> moved) {
    resized_ = std::move(resized);
    moved_ = std::move(moved);
}

bool RecorderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::Resize) centreContent();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton || button == Qt::RightButton) onMouseDown_();
    }
    // The press always goes on to the views.
    return false;
}

void RecorderPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreContent();
    if (resized_) resized_();
}

void RecorderPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (moved_) moved_();
}

void RecorderPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cutToShape();
    // A window manager may put a window it maps again on the current desktop.
    if (allDesktops_) desktops_.setOnAllDesktops(winId(), true);
}

void RecorderPanel::centreContent() {
    if (content_) content_->move((width() - content_->width()) / 2, (height() - content_->height()) / 2);
    cutToShape();
}

void RecorderPanel::cutToShape() {
    if (!content_ || compositing_.isActive()) {
        clearMask();
        return;
    }
    const QPainterPath outline = RecorderWindowView::outline(QRectF(content_->geometry()));
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

}  // namespace tellhaven
