#pragma once

#include "panels/PanelWindow.h"

#include <QWidget>

#include <functional>

namespace tellhaven {

// The recorder's floating panel: frameless, translucent, shown without taking the keyboard, yet
// able to take it for the name field. Its one view, centred, draws the rounded panel itself.
// Every left or right mouse-down on it first calls the mouse-down hook, then reaches its views.
class RecorderPanel final : public QWidget, public PanelWindow {
    Q_OBJECT

public:
    static constexpr QSize initialSize{300, 320};

    explicit RecorderPanel(std::function<void()> onMouseDown);

    // Takes `content` as the panel's one view.
    void setContent(QWidget* content);

    bool isVisible() const override { return QWidget::isVisible(); }
    void orderFrontRegardless() override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreContent();

    std::function<void()> onMouseDown_;
    QWidget* content_ = nullptr;
};

}  // namespace tellhaven
