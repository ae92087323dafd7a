#pragma once

#include "runtime/Observed.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;

namespace tellhaven {

class Preferences;
class Stepper;

// Ties controls to preference keys: each shows its key's value, or the view's default while the key
// is unset; a user's change writes the key; a change made elsewhere shows at once. The `changed`
// handlers run for the user's changes only, never for what a change elsewhere shows.
class PreferenceBinding final : public QObject {
public:
    PreferenceBinding(Preferences& preferences, QObject* parent);

    void toggle(QAbstractButton* button, const QString& key, bool fallback,
                std::function<void(bool)> changed = {});
    // One checkable button per value of `values`, in the group's id order.
    void choice(QButtonGroup* group, const QStringList& values, const QString& key, const QString& fallback);
    // The box's item data are the values.
    void picker(QComboBox* box, const QString& key, const QString& fallback);
    void stepper(Stepper* stepper, const QString& key, double fallback);
    // Runs with every showing of the values, for what follows them (greyed controls, rows).
    void onShow(std::function<void()> show);

    bool boolValue(const QString& key, bool fallback) const;
    QString stringValue(const QString& key, const QString& fallback) const;
    // A value that is not a finite number reads as `fallback`: the file is outside input.
    double doubleValue(const QString& key, double fallback) const;

    // Shows every bound value again.
    void show();

private:
    Preferences& preferences_;
    std::vector<std::function<void()>> shows_;
    Subscription observation_;
};

}  // namespace tellhaven
