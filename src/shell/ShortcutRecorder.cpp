#include "shell/ShortcutRecorder.h"

#include "platform/Preferences.h"
#include "services/Shortcut.h"

#include <QApplication>
#include <QKeyEvent>

#include <array>

namespace tellhaven {

namespace {

constexpr std::uint32_t escapeKeyCode = 53;

struct KeyName {
    int qtKey;
    std::uint32_t keysym;
};

// Keys outside Latin-1, which Qt numbers apart from the desktop's key symbols.
constexpr auto namedKeys = std::to_array<KeyName>({
    {Qt::Key_Escape, 0xff1b}, {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff0d}, {Qt::Key_Tab, 0xff09},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Delete, 0xffff}, {Qt::Key_Home, 0xff50}, {Qt::Key_End, 0xff57},
    {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56}, {Qt::Key_Left, 0xff51}, {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54}, {Qt::Key_Up, 0xff52},
});

// The desktop's key symbol for a Qt key; the event's native key is not known everywhere (it is 0
// without a window system).
std::optional<std::uint32_t> keysym(const QKeyEvent& event) {
    const int key = event.key();
    if (key > 0 && key < 0x100) return std::uint32_t(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + std::uint32_t(key - Qt::Key_F1);
    for (const KeyName& named : namedKeys)
        if (named.qtKey == key) return named.keysym;
    if (event.nativeVirtualKey() != 0) return event.nativeVirtualKey();
    return std::nullopt;
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(Preferences& preferences, QWidget* parent)
    : QPushButton(parent), preferences_(preferences) {
    setMinimumWidth(110);
    connect(this, &QPushButton::clicked, this, [this] { listening_ ? stop() : start(); });
    refresh();
}

ShortcutRecorder::~ShortcutRecorder() { stop(); }

void ShortcutRecorder::refresh() {
    setText(listening_ ? "Type shortcut…"
                       : Shortcut::display(preferences_.intValue("hotkeyModifiers"),
                                           preferences_.stringValue("hotkeyLabel").value_or("R")));
}

void ShortcutRecorder::start() {
    listening_ = true;
    qApp->installEventFilter(this);
    refresh();
}

void ShortcutRecorder::stop() {
    if (!listening_) return;
    listening_ = false;
    qApp->removeEventFilter(this);
    refresh();
}

void ShortcutRecorder::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    stop();
}

bool ShortcutRecorder::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed for the key press that follows, so no shortcut takes it.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    keyDown(static_cast<const QKeyEvent&>(*event));
    return true;
}

void ShortcutRecorder::keyDown(const QKeyEvent& event) {
    const auto symbol = keysym(event);
    const auto keyCode = symbol ? Shortcut::keyCode(*symbol) : std::nullopt;
    if (!keyCode) return;
    if (*keyCode == escapeKeyCode) {
        stop();
        return;
    }
    const std::uint32_t modifiers = Shortcut::carbonModifiers(event.modifiers());
    if (!Shortcut::holdsControlOptionOrCommand(modifiers)) return;
    std::optional<QString> characters;
    if (*symbol < 0x100) characters = QString(QChar(char16_t(*symbol))).toLower();
    // In this order: the key first, so that the observer sees a whole shortcut after the last write.
    preferences_.setValue("hotkeyKeyCode", qint64(*keyCode));
    preferences_.setValue("hotkeyModifiers", qint64(modifiers));
    preferences_.setValue("hotkeyLabel", Shortcut::label({*keyCode, characters}));
    stop();
}

}  // namespace tellhaven
