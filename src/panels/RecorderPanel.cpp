#include "panels/RecorderPanel.h"

#include "panels/RecorderWindowView.h"
#include "platform/WindowCompositing.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QWindow>

namespace tellhaven {

RecorderPanel::RecorderPanel(const WindowCompositing& compositing, std::function<void()> onMouseDown)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      compositing_(compositing),
      onMouseDown_(std::move(onMouseDown)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(initialSize);
    // The window's own events come before any view sees them: that is where the hook sits.
    create();
    windowHandle()->installEventFilter(this);
}

void RecorderPanel::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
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

bool RecorderPanel::eventFilter(QObject*, QEvent* event) {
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
}

void RecorderPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cutToShape();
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
