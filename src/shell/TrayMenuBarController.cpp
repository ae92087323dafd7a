/*
 * Drives the tray item from the model: apply() creates or drops the StatusItem as the menuBarItem
 * preference says, refresh() sets its picture and tool tip, and buildMenu() refills the one QMenu
 * the item is given. Each of these goes through state(), which folds the model's phase and pause
 * into idle, recording, paused or naming. The last look, tool tip and menu inputs are kept, so
 * repeated calls change nothing until something visible differs. refresh() and buildMenu() return
 * at once while no item exists, while the menu and the model observations outlive the item.
 */
#include "shell/TrayMenuBarController.h"

#include "app/AppModel.h"
#include "app/RecorderClock.h"
#include "platform/Preferences.h"
#include "platform/StatusItem.h"
#include "runtime/Runtime.h"
#include "shell/LiteralTitle.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPalette>

namespace tellhaven {

TrayMenuBarController::TrayMenuBarController(AppModel& model, Preferences& preferences, Runtime& runtime,
                                             std::function<std::unique_ptr<StatusItem>()> makeItem,
                                             Commands commands)
    : model_(model),
      preferences_(preferences),
      runtime_(runtime),
      makeItem_(std::move(makeItem)),
      commands_(std::move(commands)),
      menu_(std::make_unique<QMenu>()) {
    // The menu is refilled just before it opens, and also when the phase or the pause changes.
    QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] { buildMenu(); });
    phaseObservation_ = model_.phase.observe([this] { buildMenu(); });
    pauseObservation_ = model_.isPaused.observe([this] { buildMenu(); });
}

// The item goes before the menu it shows.
TrayMenuBarController::~TrayMenuBarController() { item_.reset(); }

void TrayMenuBarController::apply() {
    const bool wanted = preferences_.boolValue("menuBarItem");
    if (wanted && !item_) {
        // The new item has no menu, click handler, image or tool tip yet; clearing the kept look
        // and tool tip makes the refresh below set both even if they match what the previous item
        // showed.
        item_ = makeItem_();
        item_->setMenu(menu_.get());
        item_->onLeftClick = [this](bool control) { clicked(control); };
        shownLook_.reset();
        shownToolTip_.reset();
        // Refill the menu now, since buildMenu() skipped every change while there was no item.
        buildMenu();
    } else if (!wanted && item_) {
        item_.reset();
    }
    refresh();
}

bool TrayMenuBarController::itemShown() const { return item_ && item_->isShown(); }

TrayMenuBarController::State TrayMenuBarController::state() const {
    const AppModel::Phase& phase = model_.phase();
    // Paused counts only while recording; outside a recording the pause flag is ignored.
    if (phase.recording()) return model_.isPaused() ? State::paused : State::recording;
    return phase.naming() ? State::naming : State::idle;
}

void TrayMenuBarController::refresh() {
    if (!item_) return;
    // Non-idle looks leave robotColor empty, so only the state decides them; in idle a palette
    // change alters the look and the robot is redrawn.
    Look look{state(), {}};
    QString toolTip;
    switch (look.state) {
    case State::recording:
    case State::paused:
        // For example, while recording the second line is the elapsed time, so the tool tip
        // changes as the clock moves, but the picture does not.
        toolTip = "Tellhaven: click to stop recording\n" + clock(model_.elapsed(runtime_.wallNow()));
        break;
    case State::naming: toolTip = "Tellhaven: click to name the recording\nName it"; break;
    case State::idle:
        toolTip = "Tellhaven: click to start recording";
        // The desktop's text colour, as a template image is tinted; the glyph's outline shows it on
        // a tray of any shade.
        look.robotColor = QGuiApplication::palette().color(QPalette::WindowText);
        break;
    }
    // Both comparisons against an empty optional fail, so the first refresh after an item is made
    // always sets both.
    if (look != shownLook_) {
        item_->setImage(picture(look));
        shownLook_ = look;
    }
    if (toolTip != shownToolTip_) {
        item_->setToolTip(toolTip);
        shownToolTip_ = toolTip;
    }
}

QImage TrayMenuBarController::picture(const Look& look) const {
    switch (look.state) {
    case State::recording: return TrayGlyphs::symbol(TrayGlyphs::Symbol::record, systemRed);
    case State::paused: return TrayGlyphs::symbol(TrayGlyphs::Symbol::pause, systemYellow);
    case State::naming: return TrayGlyphs::symbol(TrayGlyphs::Symbol::pencil, systemYellow);
    case State::idle: break;
    }
    return TrayGlyphs::robot(look.robotColor);
}

void TrayMenuBarController::clicked(bool control) {
    if (control) {
        // A Control-click opens the menu instead of acting on the phase.
        item_->popUpMenu(menu_.get());
        return;
    }
    const AppModel::Phase& phase = model_.phase();
    if (phase.recording())
        model_.stopRecording();
    else if (phase.naming())
        model_.showMainWindow(true, false);
    else
        model_.startRecording();
}

void TrayMenuBarController::buildMenu() {
    if (!item_) return;
    // For example, pausing turns recording into paused and the entries are rebuilt, while a tick
    // of the elapsed time leaves this equal and the menu untouched. The application menus are
    // compared as a list of pointers.
    MenuState menu{state(), commands_.applicationMenus ? commands_.applicationMenus() : QList<QMenu*>{}};
    if (menu == builtMenu_) return;
    builtMenu_ = menu;
    // Clearing first keeps each entry from appearing twice after repeated rebuilds.
    menu_->clear();
    addEntries(menu);
}

void TrayMenuBarController::addEntries(const MenuState& menu) {
    auto add = [this](const QString& title, std::function<void()> run, const char* shortcut = nullptr) {
        QAction* action = menu_->addAction(literalTitle(title));
        if (shortcut) action->setShortcut(QKeySequence(QString(shortcut)));
        // An empty command gives an entry that is shown but disabled and connected to nothing.
        action->setEnabled(bool(run));
        // The menu is the connection's context, so the connection goes when the menu is destroyed.
        if (run) QObject::connect(action, &QAction::triggered, menu_.get(), [run] { run(); });
    };
    switch (menu.state) {
    case State::recording:
    case State::paused:
        add("Stop Recording", [this] { model_.stopRecording(); });
        add(menu.state == State::paused ? "Resume Recording" : "Pause Recording", [this] { model_.togglePause(); });
        break;
    case State::naming: add("Name the Recording", [this] { model_.showMainWindow(true, false); }); break;
    case State::idle: add("Start Recording", [this] { model_.startRecording(); }); break;
    }
    menu_->addSeparator();
    add("Show Tellhaven", [this] { model_.showMainWindow(true, false); });
    add("Show Voice Memos", [this] { model_.bringVoiceMemosForward(); });
    // Exporting is offered only while idle.
    if (menu.state == State::idle) add("Export Selected Transcript", commands_.exportSelectedTranscript);
    add("Settings…", commands_.showSettings, "Ctrl+,");
    // The separator above the application menus appears only when there are menus to put under it.
    if (!menu.applicationMenus.isEmpty()) menu_->addSeparator();
    for (QMenu* applicationMenu : menu.applicationMenus) menu_->addMenu(applicationMenu);
    menu_->addSeparator();
    add("Quit Tellhaven", commands_.quit, "Ctrl+Q");
}

}  // namespace tellhaven
