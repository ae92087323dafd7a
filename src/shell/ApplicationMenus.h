#pragma once

#include "app/TellhavenApp.h"
#include "runtime/Observed.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tellhaven {

// The application's menu commands as Qt menus. They sit on a menu bar of their own, which is the
// global one where the desktop has one; where it has none, each of our windows carries the menus'
// actions, so that every shortcut works while one of our windows has the keyboard. Windows that
// play another application (`isOurs` false) carry none.
class ApplicationMenus final : public QObject {
    Q_OBJECT
public:
    ApplicationMenus(const TellhavenApp& app, std::function<bool(const QWidget* window)> isOurs);
    ~ApplicationMenus() override;

    QMenuBar* menuBar() const { return menuBar_.get(); }
    const QList<QMenu*>& menus() const { return menus_; }
    // The menus, where the desktop shows no global menu bar; none where it shows them there.
    QList<QMenu*> menusWithoutMenuBar() const;
    // Where the desktop shows no global menu bar: the menus, then "Quit Tellhaven" last, after
    // what `menu` holds; nothing where it shows them there.
    void appendWithoutMenuBar(QMenu& menu) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    // Gives `window` the shortcuts of every command.
    void attach(QWidget* window);

    const TellhavenApp& app_;
    std::function<bool(const QWidget*)> isOurs_;
    std::unique_ptr<QMenuBar> menuBar_;
    QList<QMenu*> menus_;
    // In the order of `TellhavenApp::commands()`, menu after menu.
    QList<QAction*> actions_;
    QAction* quit_ = nullptr;
    Subscription observation_;
};

}  // namespace tellhaven
