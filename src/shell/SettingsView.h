#pragma once

#include "runtime/Observed.h"
#include "shell/SettingsServices.h"

#include <QWidget>

class QTabWidget;

namespace tellhaven {

// The settings' three tabs, each titled with its symbol beside its name. A settings scroll request
// picks the tab that holds its section: the Prompts tab for "calls", General for any other; that
// tab scrolls and clears it.
class SettingsView final : public QWidget {
public:
    explicit SettingsView(SettingsServices services, QWidget* parent = nullptr);

    QTabWidget& tabs() const { return *tabs_; }
    // The selected tab's id: "general", "recording" or "prompts".
    QString tab() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void selectForRequest();
    // In the colour of the tabs' titles, which the window's look decides.
    void drawSymbols();

    AppModel& model_;
    QTabWidget* tabs_;
    Subscription requestObservation_;
};

}  // namespace tellhaven
