/*
 * Keeps a list of show closures, one for each bound control or onShow callback; each reads its key
 * through the fallback-aware readers and pushes the value into the widget. Each bind runs its new
 * closure once straight away, and a preferences notification reruns the whole list. Writes go the
 * other way only through user-driven signals (clicked, idClicked, activated, stepped). So a
 * setChecked or setCurrentIndex made by a show neither writes the key back nor calls a changed
 * handler.
 */
#include "shell/PreferenceBinding.h"

#include "platform/Preferences.h"
#include "shell/Stepper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>

#include <cmath>

namespace tellhaven {

PreferenceBinding::PreferenceBinding(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {
    // Held in observation_; each notification from the preferences reruns every show.
    observation_ = preferences_.observe([this] { show(); });
}

bool PreferenceBinding::boolValue(const QString& key, bool fallback) const {
    // value(key) is tested first, so an unset key yields the view's fallback rather than what
    // boolValue reads for a missing key.
    return preferences_.value(key) ? preferences_.boolValue(key) : fallback;
}

QString PreferenceBinding::stringValue(const QString& key, const QString& fallback) const {
    return preferences_.stringValue(key).value_or(fallback);
}

double PreferenceBinding::doubleValue(const QString& key, double fallback) const {
    if (!preferences_.value(key)) return fallback;
    const double value = preferences_.doubleValue(key);
    // A stored NaN or infinity falls back too: with inf stored, doubleValue(key, 30) returns 30.
    return std::isfinite(value) ? value : fallback;
}

void PreferenceBinding::toggle(QAbstractButton* button, const QString& key, bool fallback,
                               std::function<void(bool)> changed) {
    button->setCheckable(true);
    // `clicked` comes from the user alone; showing a value only sets the check.
    connect(button, &QAbstractButton::clicked, this, [this, key, changed](bool on) {
        preferences_.setValue(key, on);
        if (changed) changed(on);
    });
    shows_.push_back([this, button, key, fallback] { button->setChecked(boolValue(key, fallback)); });
    shows_.back()();
}

void PreferenceBinding::choice(QButtonGroup* group, const QStringList& values, const QString& key,
                               const QString& fallback) {
    group->setExclusive(true);
    connect(group, &QButtonGroup::idClicked, this, [this, values, key](int id) {
        // An id outside values writes nothing, so a group button with no matching value is inert.
        if (id >= 0 && id < values.size()) preferences_.setValue(key, values.at(id));
    });
    shows_.push_back([this, group, values, key, fallback] {
        const qsizetype index = values.indexOf(stringValue(key, fallback));
        // A stored value that is none of the choices checks none of them.
        group->setExclusive(index >= 0);
        for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == index);
        group->setExclusive(true);
    });
    shows_.back()();
}

void PreferenceBinding::picker(QComboBox* box, const QString& key, const QString& fallback) {
    connect(box, &QComboBox::activated, this, [this, box, key](int index) {
        preferences_.setValue(key, box->itemData(index).toString());
    });
    // findData gives -1 for a value no item carries, and index -1 leaves the box with no current
    // item.
    shows_.push_back([this, box, key, fallback] { box->setCurrentIndex(box->findData(stringValue(key, fallback))); });
    shows_.back()();
}

void PreferenceBinding::stepper(Stepper* stepper, const QString& key, double fallback) {
    connect(stepper, &Stepper::stepped, this, [this, key](double value) { preferences_.setValue(key, value); });
    shows_.push_back([this, stepper, key, fallback] { stepper->setValue(doubleValue(key, fallback)); });
    shows_.back()();
}

void PreferenceBinding::onShow(std::function<void()> show) {
    shows_.push_back(std::move(show));
    shows_.back()();
}

void PreferenceBinding::show() {
    for (const auto& show : shows_) show();
}

}  // namespace tellhaven
