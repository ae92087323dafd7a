#pragma once

#include <QPushButton>

namespace tellhaven {

class Preferences;

// Shows the global shortcut and records a new one: a click starts listening, and the next key
// press with Command, Control or Option becomes the shortcut. While listening every key press is
// taken, so that no menu shortcut fires; Esc, a second click or hiding the button stops it.
class ShortcutRecorder final : public QPushButton {
public:
    explicit ShortcutRecorder(Preferences& preferences, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isListening() const { return listening_; }
    void start();
    void stop();
    // Shows the stored shortcut again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void keyDown(const QKeyEvent& event);

    Preferences& preferences_;
    bool listening_ = false;
};

}  // namespace tellhaven
