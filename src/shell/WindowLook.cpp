/*
 * Gives a window a fixed light or dark palette, or resets it so it follows the desktop, and reads
 * back which look a widget ends up with. applyLook either restores the application palette or sets
 * a dark palette built here or the style's standard palette. lookOf only compares the lightness of
 * the Window colour with one half, so it reports dark for the palette built here and light for a
 * standard light one.
 */
#include "shell/WindowLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace tellhaven {

namespace {

// Every role that text or controls draw with is set, so no colour from the light application
// palette shows through.
QPalette darkPalette() {
    QPalette palette;
    const QColor window(38, 38, 40), base(28, 28, 30), text(236, 236, 238), button(58, 58, 62);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    palette.setColor(QPalette::Highlight, QColor(10, 110, 230));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(90, 160, 255));
    palette.setColor(QPalette::Light, QColor(80, 80, 85));
    palette.setColor(QPalette::Midlight, QColor(66, 66, 70));
    palette.setColor(QPalette::Mid, QColor(48, 48, 52));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    palette.setColor(QPalette::Shadow, Qt::black);
    // Only the disabled text roles get a dimmed grey, so greyed-out controls stand apart from the
    // near-white enabled text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(120, 120, 125));
    return palette;
}

}  // namespace

// Lightness is (max+min)/2 of the channels. The dark palette's window (38,38,40) gives about 0.15,
// below 0.5, so it reads as dark.
Theme::Appearance lookOf(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightnessF() < 0.5 ? Theme::Appearance::dark
                                                                       : Theme::Appearance::light;
}

void applyLook(QWidget& window, std::optional<Prefs::ColorScheme> scheme) {
    if (!scheme) {
        // Resetting to the application palette undoes a palette set by an earlier call, so
        // switching back to following the desktop takes effect on an open window.
        window.setPalette(QApplication::palette());
        return;
    }
    window.setPalette(*scheme == Prefs::ColorScheme::dark ? darkPalette() : QApplication::style()->standardPalette());
}

}  // namespace tellhaven
