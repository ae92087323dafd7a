#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

namespace tellhaven {

class Preferences;

// Keeps a window's frame in the preferences under a name, so that it opens where it was left.
class FrameAutosave final : public QObject {
public:
    // Saves every later move and resize of `window` under `name`, for as long as the window lives.
    FrameAutosave(QWidget& window, Preferences& preferences, QString name);

    // The frame saved under `name`, brought inside the available area it overlaps; none when
    // nothing usable was saved or it would open on no screen at all.
    static std::optional<QRect> savedFrame(const Preferences& preferences, const QString& name,
                                           const QList<QRect>& availableAreas);
    static QString key(const QString& name) { return "Window Frame " + name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Preferences& preferences_;
    QString name_;
};

}  // namespace tellhaven
