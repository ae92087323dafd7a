#pragma once

#include "app/MenuAction.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace tellhaven {

// The panel's background layer, under every control: a left press moves the window once the
// pointer has gone `dragDistance` points, and is a click when released sooner; a right press opens
// the menu the provider gives; the tool tip is asked for each time it is about to show. It knows
// nothing of the model: its owner hands it the four actions. Main thread only.
class WindowDragArea : public QWidget {
    Q_OBJECT

public:
    static constexpr double dragDistance = 3;

    explicit WindowDragArea(QWidget* parent = nullptr);
    ~WindowDragArea() override;

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<std::vector<MenuAction>()> menu;
    // Adds what follows the provider's entries in the menu, itself running what they do.
    std::function<void(QMenu&)> menuTail;
    std::function<std::optional<QString>()> toolTip;

    // The menu of the last right press, while it is open.
    QMenu* openMenu() const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Press {
        QPointF pointer;  // on the screen
        QPoint window;    // the window's top-left corner then
        bool second;      // of a double click
        bool dragging = false;
        // The window manager moves the window itself; otherwise it follows the pointer here.
        bool systemMove = false;
    };

    void beginPress(QMouseEvent* event, bool second);
    void showMenu(QMouseEvent* event);

    std::optional<Press> press_;
    // The last menu; its entries run after it closes.
    QMenu* menu_ = nullptr;
};

}  // namespace tellhaven
