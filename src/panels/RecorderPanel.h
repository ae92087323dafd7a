#pragma once

#include "panels/PanelWindow.h"

#include <QWidget>

#include <functional>

namespace tellhaven {

class WindowCompositing;

// The recorder's floating panel: frameless, translucent, shown without taking the keyboard, yet
// able to take it for the name field. Its one view, centred, draws the rounded panel itself; where
// the desktop does not composite, the window is cut to that shape, since its clear corners would
// show black. Every left or right mouse-down on it first calls the mouse-down hook, then reaches
// its views.
class RecorderPanel final : public QWidget, public PanelWindow {
    Q_OBJECT

public:
    static constexpr QSize initialSize{300, 320};

    RecorderPanel(const WindowCompositing& compositing, std::function<void()> onMouseDown);

    // Takes `content` as the panel's one view.
    void setContent(QWidget* content);

    bool isVisible() const override { return QWidget::isVisible(); }
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreContent();
    // Asked again each time the panel shows: a compositing manager may have started or stopped.
    void cutToShape();

    const WindowCompositing& compositing_;
    std::function<void()> onMouseDown_;
    QWidget* content_ = nullptr;
};

}  // namespace tellhaven
