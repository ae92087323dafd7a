/*
 * Fixture for settings-window tests. It adds a fake calendar, fake processes and a fake login item
 * to the model fixture and builds one settings window controller over them. The controller reads
 * the screen list through a callback. Each helper that changes something drains the scheduler
 * afterwards, so the window shows the result before a check. The login item is installed as the
 * global main app while the fixture lives and is cleared on destruction.
 */
#pragma once

#include "app/ModelFixture.h"
#include "services/LaunchAtLogin.h"
#include "shell/SettingsView.h"
#include "shell/SettingsWindowController.h"
#include "support/FakeCalendar.h"
#include "support/FakeLoginItem.h"
#include "support/FakeProcesses.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace tellhaven {

// The settings window over the model, on virtual time, with one screen of 1440 x 900.
class SettingsFixture : public ModelFixture {
public:
    FakeCalendar calendar;
    FakeProcesses processes;
    FakeLoginItem loginItem;
    // Read through the lambda at each call, so a test may change it later and the controller sees
    // the new list.
    QList<QRect> screens{QRect(0, 0, 1440, 900)};
    // Declared after every member it takes, so all of them are built first.
    SettingsWindowController settings{
        {model, scheduler, preferences, diagnostics, alertSound, transcripts, updates, workspace, calendar,
         processes, "updates.example.org"},
        [this] { return screens; }};

    SettingsFixture() { LaunchAtLogin::setMainApp(&loginItem); }
    ~SettingsFixture() override {
        // The window exists only if the test opened it; it is hidden before the members it uses
        // are destroyed.
        if (settings.window()) settings.window()->hide();
        // Cleared so no pointer to this fixture's login item outlives it.
        LaunchAtLogin::setMainApp(nullptr);
    }

    void open() {
        settings.show();
        scheduler.runUntilIdle();
    }
    void request(const QString& target) {
        // A fresh uuid each time makes even a repeated target a new request.
        model.settingsScrollRequest.set(AppModel::SettingsScroll{target, QUuid::createUuid()});
        scheduler.runUntilIdle();
    }
    void advance(double secs) { scheduler.advanceBy(seconds(secs)); }

    QString tab() const { return settings.view()->tab(); }
    void selectTab(int index) {
        settings.view()->tabs().setCurrentIndex(index);
        scheduler.runUntilIdle();
    }
    // Dereferenced unchecked: the page id must exist.
    QWidget& page(const char* id) const { return *settings.view()->findChild<QWidget*>(id); }

    template <class T = QWidget>
    T& child(const char* name) {
        auto* found = settings.window()->findChild<T*>(name);
        // Records a failure naming the object when nothing matches.
        if (!found) ADD_FAILURE() << "no " << name;
        return *found;
    }
    // The first button of the window with this text.
    QAbstractButton* button(const QString& text) {
        // First in findChildren order; null when no button's raw text matches exactly, mnemonic
        // mark included.
        for (QAbstractButton* b : settings.window()->findChildren<QAbstractButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // A button's or label's text as the screen shows it, with any mnemonic mark taken out.
    static QString shownText(QWidget* widget) {
        // The accessible name drops the mnemonic mark, so "&Help" reads as "Help".
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }
    void click(const QString& text) {
        QAbstractButton* b = button(text);
        ASSERT_TRUE(b) << "no button " << text.toStdString();
        b->click();
        scheduler.runUntilIdle();
    }
};

}  // namespace tellhaven
