#include "panels/KeptLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace tellhaven {

// Drawn as a label without frame, margin, indent or buddy draws its plain text.
void KeptLabel::paintEvent(QPaintEvent* event) {
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (rich || frameWidth() > 0 || margin() > 0 || indent() > 0 || buddy()) {
        QLabel::paintEvent(event);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    const int flags = int(QStyle::visualAlignment(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment())) |
                      (wordWrap() ? Qt::TextWordWrap : 0) |
                      (text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    const Look look{text(), font(), option.palette.color(foregroundRole()), flags, contentsRect()};
    QPainter painter(this);
    picture_.paint(painter, size(), look, [&](QPainter& picture) {
        // As a label's own painter: an underline is not smoothed.
        picture.setRenderHint(QPainter::Antialiasing, false);
        picture.setFont(font());
        style()->drawItemText(&picture, look.area, flags, option.palette, isEnabled(), look.text, foregroundRole());
    });
}

}  // namespace tellhaven
