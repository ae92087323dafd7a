#pragma once

#include "app/PanelWindow.h"

#include <QWidget>

#include <functional>

namespace tellhaven {

class WindowCompositing;
class WindowDesktops;

// The recorder's floating panel: frameless, translucent, shown without taking the keyboard, yet
// able to take it for the name field. Its one view, centred, draws the rounded panel itself; where
// the desktop does not composite, the window is cut to that shape, since its clear corners would
// show black. Every left or right mouse-down on it first calls the mouse-down hook, then reaches
// its views.
class RecorderPanel final : public QWidget, public PanelWindow {
    Q_OBJECT

public:
    static constexpr QSize initialSize{300, 320};

    RecorderPanel(const WindowCompositing& compositing, WindowDesktops& desktops, std::function<void()> onMouseDown);

    // Takes `content` as the panel's one view.
    void setContent(QWidget* content);

    bool isVisible() const override { return QWidget::isVisible(); }
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;
    QRect frame() const override { return geometry(); }
    void setFrame(const QRect& frame) override { setGeometry(frame); }
    void setContentSize(QSize size) override { resize(size); }
    std::optional<QRect> visibleArea() const override;
    void setFloating(bool floating) override;
    void setOnAllDesktops(bool all) override;
    void observeFrame(std::function<void()> resized, std::function<void()> moved) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreContent();
    // Asked again each time the panel shows: a compositing manager may have started or stopped.
    void cutToShape();

    const WindowCompositing& compositing_;
    WindowDesktops& desktops_;
    std::function<void()> onMouseDown_;
    std::function<void()> resized_;
    std::function<void()> moved_;
    bool allDesktops_ = false;
    QWidget* content_ = nullptr;
};

}  // namespace tellhaven
