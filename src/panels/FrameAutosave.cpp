#include "panels/FrameAutosave.h"

#include "platform/Preferences.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tellhaven {

namespace {

// "x y width height", as the desktop's saved frames read.
QString encode(const QRect& frame) {
    return QString("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> decode(const QString& text) {
    const QStringList parts = text.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

// Moved the least that puts it inside `area`; when it is larger, its top-left corner stays inside.
QRect inside(QRect frame, const QRect& area) {
    frame.moveLeft(std::max(std::min(frame.left(), area.x() + area.width() - frame.width()), area.left()));
    frame.moveTop(std::max(std::min(frame.top(), area.y() + area.height() - frame.height()), area.top()));
    return frame;
}

}  // namespace

FrameAutosave::FrameAutosave(QWidget& window, Preferences& preferences, QString name)
    : QObject(&window), window_(window), preferences_(preferences), name_(std::move(name)) {
    window_.installEventFilter(this);
}

std::optional<QRect> FrameAutosave::savedFrame(const Preferences& preferences, const QString& name,
                                               const QList<QRect>& availableAreas) {
    const auto text = preferences.stringValue(key(name));
    if (!text) return std::nullopt;
    const auto frame = decode(*text);
    if (!frame) return std::nullopt;
    // The screen it was saved on may be gone, or smaller now.
    for (const QRect& area : availableAreas)
        if (area.intersects(*frame)) return inside(*frame, area);
    return std::nullopt;
}

bool FrameAutosave::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        const QString frame = encode(window_.geometry());
        if (preferences_.stringValue(key(name_)) != frame) preferences_.setValue(key(name_), frame);
    }
    return false;
}

}  // namespace tellhaven
