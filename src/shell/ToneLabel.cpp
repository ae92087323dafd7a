#include "shell/ToneLabel.h"

#include "shell/WindowLook.h"

#include <QEvent>

namespace tellhaven {

ToneLabel::ToneLabel(const QString& text, std::optional<Theme::Color> tone, QWidget* parent)
    : QLabel(text, parent), tone_(tone) {
    showTone();
}

void ToneLabel::setTone(std::optional<Theme::Color> tone) {
    tone_ = tone;
    showTone();
}

// A new look reaches the label as a change of the palette it inherits, as does a new parent.
void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) showTone();
}

// Setting a role or a colour is itself a change of the palette: only a different one is set.
void ToneLabel::showTone() {
    // The secondary colour is inherited, so it follows the look by itself.
    const QPalette::ColorRole role = tone_ ? QPalette::WindowText : QPalette::PlaceholderText;
    if (foregroundRole() != role) setForegroundRole(role);
    if (!tone_) return;
    const QColor wanted = tone_->resolved(lookOf(*this));
    if (palette().color(QPalette::WindowText) == wanted) return;
    QPalette shown = palette();
    shown.setColor(QPalette::WindowText, wanted);
    setPalette(shown);
}

}  // namespace tellhaven
