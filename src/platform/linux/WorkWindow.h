#pragma once

#include <QWidget>

namespace tellhaven {

// Menus and tool tips are top-level widgets too, but never windows a user works in.
inline bool isWorkWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace tellhaven
