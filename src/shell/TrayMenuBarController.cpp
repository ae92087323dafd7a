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
    QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] { buildMenu(); });
}

// The item goes before the menu it shows.
TrayMenuBarController::~TrayMenuBarController() { item_.reset(); }

void TrayMenuBarController::apply() {
    const bool wanted = preferences_.boolValue("menuBarItem");
    if (wanted && !item_) {
        item_ = makeItem_();
        item_->setMenu(menu_.get());
        item_->onLeftClick = [this](bool control) { clicked(control); };
        shownLook_.reset();
        shownToolTip_.reset();
    } else if (!wanted && item_) {
        item_.reset();
    }
    refresh();
}

void TrayMenuBarController::refresh() {
    if (!item_) return;
    const AppModel::Phase& phase = model_.phase();
    Look look{Look::Kind::idle, {}};
    QString toolTip = "Tellhaven: click to start recording";
    if (phase.recording()) {
        look.kind = model_.isPaused() ? Look::Kind::paused : Look::Kind::recording;
        toolTip = "Tellhaven: click to stop recording\n" + clock(model_.elapsed(runtime_.wallNow()));
    } else if (phase.naming()) {
        look.kind = Look::Kind::naming;
        toolTip = "Tellhaven: click to name the recording\nName it";
    } else {
        // The desktop's text colour, as a template image is tinted; the glyph's outline shows it on
        // a tray of any shade.
        look.robotColor = QGuiApplication::palette().color(QPalette::WindowText);
    }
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
    switch (look.kind) {
    case Look::Kind::recording: return TrayGlyphs::symbol(TrayGlyphs::Symbol::record, systemRed);
    case Look::Kind::paused: return TrayGlyphs::symbol(TrayGlyphs::Symbol::pause, systemYellow);
    case Look::Kind::naming: return TrayGlyphs::symbol(TrayGlyphs::Symbol::pencil, systemYellow);
    case Look::Kind::idle: break;
    }
    return TrayGlyphs::robot(look.robotColor);
}

void TrayMenuBarController::clicked(bool control) {
    if (control) {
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
    menu_->clear();
    auto add = [this](const QString& title, std::function<void()> run, const char* shortcut = nullptr) {
        QAction* action = menu_->addAction(literalTitle(title));
        if (shortcut) action->setShortcut(QKeySequence(QString(shortcut)));
        action->setEnabled(bool(run));
        if (run) QObject::connect(action, &QAction::triggered, menu_.get(), [run] { run(); });
    };
    const AppModel::Phase& phase = model_.phase();
    if (phase.recording()) {
        add("Stop Recording", [this] { model_.stopRecording(); });
        add(model_.isPaused() ? "Resume Recording" : "Pause Recording", [this] { model_.togglePause(); });
    } else if (phase.naming()) {
        add("Name the Recording", [this] { model_.showMainWindow(true, false); });
    } else {
        add("Start Recording", [this] { model_.startRecording(); });
    }
    menu_->addSeparator();
    add("Show Tellhaven", [this] { model_.showMainWindow(true, false); });
    add("Show Voice Memos", [this] { model_.bringVoiceMemosForward(); });
    if (phase.isIdle()) add("Export Selected Transcript", commands_.exportSelectedTranscript);
    add("Settings…", commands_.showSettings, "Ctrl+,");
    if (commands_.applicationMenus) {
        const QList<QMenu*> menus = commands_.applicationMenus();
        if (!menus.isEmpty()) menu_->addSeparator();
        for (QMenu* menu : menus) menu_->addMenu(menu);
    }
    menu_->addSeparator();
    add("Quit Tellhaven", commands_.quit, "Ctrl+Q");
}

}  // namespace tellhaven
