#pragma once

#include "app/StartPromptController.h"
#include "panels/Theme.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

namespace tellhaven {

// The offer card: the offer's symbol, its two lines of text, its action button and the "Not now"
// menu with the never item when there is one. Texts are shown as plain text, never as markup.
class StartPromptView : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 440;

    StartPromptView(const StartPromptController::Prompt& prompt, Theme::Appearance appearance,
                    std::function<void()> record, std::function<void()> notNow,
                    std::function<void(const QString& identifier)> never, QWidget* parent = nullptr);

    // The card's rounded shape within `rect`.
    static QPainterPath outline(const QRectF& rect);

    // Lays `text` out `width` wide in at most `lines` lines, the last one cut short with an
    // ellipsis when the text goes on; the lines are joined by line breaks.
    static QString limitedLines(const QString& text, const QFont& font, int width, int lines);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Theme::Appearance appearance_;
    std::function<void()> record_;
};

}  // namespace tellhaven
