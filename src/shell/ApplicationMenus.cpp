/*
 * Mirrors the application's command list as Qt menus on a menu bar of their own, and keeps the
 * titles and enabled states current through an observation of the commands. Each action is matched
 * to its command only by position in the flattened list of non-separator items. As a result,
 * build(), refresh() and every triggered handler rely on the command list keeping the same shape.
 * An application-wide event filter gives each of our windows the menus' actions as it is shown, so
 * that the shortcuts reach it.
 */
#include "shell/ApplicationMenus.h"

#include "shell/LiteralTitle.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace tellhaven {

namespace {

// Every item but the separators, menu after menu: one per action.
std::vector<TellhavenApp::MenuItem> commandItems(const std::vector<TellhavenApp::Menu>& menus) {
    // Separators are left out, so index n counts only real commands across all menus in order.
    std::vector<TellhavenApp::MenuItem> items;
    for (const TellhavenApp::Menu& menu : menus)
        for (const TellhavenApp::MenuItem& item : menu.items)
            if (!item.isSeparator()) items.push_back(item);
    return items;
}

}  // namespace

ApplicationMenus::ApplicationMenus(const TellhavenApp& app, std::function<bool(const QWidget*)> isOurs)
    : app_(app), isOurs_(std::move(isOurs)), menuBar_(std::make_unique<QMenuBar>()) {
    // build() runs before the observation exists. Windows already visible are attached here,
    // because the filter only catches Show events that come later.
    build();
    observation_ = app_.observeCommands([this] { refresh(); });
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) attach(widget);
    qApp->installEventFilter(this);
}

ApplicationMenus::~ApplicationMenus() = default;

void ApplicationMenus::build() {
    for (const TellhavenApp::Menu& menu : app_.commands()) {
        QMenu* qmenu = menuBar_->addMenu(literalTitle(menu.title));
        menus_.append(qmenu);
        for (const TellhavenApp::MenuItem& item : menu.items) {
            if (item.isSeparator()) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(literalTitle(item.title));
            // Shortcuts are parsed as portable text, the form the command list gives them in.
            action->setShortcut(QKeySequence(item.shortcut, QKeySequence::PortableText));
            // The work as the commands give it at the moment of the choice.
            const auto index = static_cast<std::size_t>(actions_.size());
            // The handler captures the index, not the item, so it reads the command list as it
            // stands when the action fires; a disabled command does nothing even when its shortcut
            // reaches it.
            connect(action, &QAction::triggered, this, [this, index] {
                const TellhavenApp::MenuItem item = commandItems(app_.commands()).at(index);
                if (item.enabled) item.action();
            });
            actions_.append(action);
            // The quit action is found by title for appendWithoutMenuBar; it stays null when no
            // item carries that title.
            if (item.title == TellhavenApp::quitTitle) quit_ = action;
        }
    }
    refresh();
}

QList<QMenu*> ApplicationMenus::menusWithoutMenuBar() const {
    // An empty list when the menu bar is native, which is what appendWithoutMenuBar checks to
    // decide whether to add anything.
    return menuBar_->isNativeMenuBar() ? QList<QMenu*>{} : menus_;
}

void ApplicationMenus::appendWithoutMenuBar(QMenu& menu) const {
    const QList<QMenu*> menus = menusWithoutMenuBar();
    // With a native menu bar, `menu` is left untouched, without even a separator.
    if (menus.isEmpty()) return;
    menu.addSeparator();
    for (QMenu* applicationMenu : menus) menu.addMenu(applicationMenu);
    menu.addSeparator();
    menu.addAction(quit_);
}

void ApplicationMenus::refresh() {
    const std::vector<TellhavenApp::MenuItem> items = commandItems(app_.commands());
    // Loops over the current item count and relies on actions_ lining up with it index for index.
    for (std::size_t index = 0; index < items.size(); ++index) {
        QAction* action = actions_.at(static_cast<qsizetype>(index));
        action->setText(literalTitle(items[index].title));
        action->setEnabled(items[index].enabled);
    }
}

void ApplicationMenus::attach(QWidget* window) {
    const Qt::WindowType type = window->windowType();
    // Skips child widgets, popups, tool tips and the menu bar itself, then any window the `isOurs`
    // test rejects.
    if (!window->isWindow() || type == Qt::Popup || type == Qt::ToolTip || window == menuBar_.get()) return;
    if (!isOurs_(window)) return;
    // A menu's own action carries the shortcuts of the actions inside it to the window.
    for (QMenu* menu : menus_)
        if (!window->actions().contains(menu->menuAction())) window->addAction(menu->menuAction());
}

bool ApplicationMenus::eventFilter(QObject* watched, QEvent* event) {
    // Always returns false so that every event still reaches its target. The contains check in
    // attach keeps repeated shows from adding the same action twice.
    if (event->type() == QEvent::Show && watched->isWidgetType()) attach(static_cast<QWidget*>(watched));
    return false;
}

}  // namespace tellhaven
