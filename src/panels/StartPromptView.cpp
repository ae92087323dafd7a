/*
 * Builds the offer card: a red disc with the offer's glyph, a title and message each cut to at
 * most two lines, an action button, and a "Not now" button whose arrow opens a menu that may hold
 * a "never" item. The text column's width is derived from the card's fixed width minus the
 * padding, icon, gaps and the wider of the two buttons, so the row fits in `cardWidth`. The card
 * paints its own rounded gradient background and hairline, and Return or Enter runs the same
 * record handler as the action button.
 */
#include "panels/StartPromptView.h"

#include "panels/Glyphs.h"
#include "panels/PanelFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tellhaven {

namespace {

constexpr int paddingX = 14;
constexpr int paddingY = 12;
constexpr int spacing = 12;
constexpr int iconSide = 38;
constexpr double symbolSize = 16;
constexpr int spacerMinimum = 4;
// The most lines a title or message may take on the card.
constexpr int lineLimit = 2;
constexpr double cornerRadius = 18;

using Glyph = void (*)(QPainter&, const QRectF&, const QColor&);

// An unknown symbol gives no glyph, and the icon then shows the bare disc.
Glyph glyphFor(const QString& symbol) {
    if (symbol == "mic.fill") return Glyphs::microphone;
    if (symbol == "calendar") return Glyphs::calendar;
    if (symbol == "heart.fill") return Glyphs::heart;
    return nullptr;
}

// The red disc with the offer's symbol in white.
class PromptIcon : public QWidget {
public:
    PromptIcon(Glyph glyph, QWidget* parent) : QWidget(parent), glyph_(glyph) { setFixedSize(iconSide, iconSide); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        // The red is fixed, so the light value serves every appearance.
        gradient.setColorAt(0, Theme::redTop.resolved(Theme::Appearance::light));
        gradient.setColorAt(1, Theme::redBottom.resolved(Theme::Appearance::light));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(rect()));
        if (!glyph_) return;
        // A 16-pixel box centred on the 38-pixel disc: it spans 11 to 27 on each axis.
        QRectF box(0, 0, symbolSize, symbolSize);
        box.moveCenter(QRectF(rect()).center());
        glyph_(painter, box, Qt::white);
    }

private:
    Glyph glyph_;
};

QLabel* textLabel(const QString& name, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Names and meeting titles come from elsewhere: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

}  // namespace

StartPromptView::StartPromptView(const StartPromptController::Prompt& prompt, Theme::Appearance appearance,
                                 std::function<void()> record, std::function<void()> notNow,
                                 std::function<void(const QString&)> never, QWidget* parent)
    : QWidget(parent), appearance_(appearance), record_(std::move(record)) {
    auto* action = new QPushButton(prompt.actionTitle, this);
    action->setObjectName("action");
    action->setFont(panelFont(11, QFont::DemiBold));
    action->setCursor(Qt::PointingHandCursor);
    action->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none; border-radius: 5px;"
                                  " padding: 3px 10px; }"
                                  "QPushButton:pressed { background: %2; }")
                              .arg(Theme::redBottom.resolved(appearance).name(),
                                   Theme::redBottom.resolved(appearance).darker(120).name()));
    // Goes through `record_` so that a click and the Enter key run the same handler.
    connect(action, &QPushButton::clicked, this, [this] { record_(); });

    auto* notNowButton = new QToolButton(this);
    notNowButton->setObjectName("notNow");
    notNowButton->setText("Not now");
    notNowButton->setFont(panelFont(11));
    notNowButton->setAutoRaise(true);
    // The button's main part emits `clicked`; only its arrow part opens the menu.
    notNowButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Drawn in the card's colours in every state: the desktop's pressed look is a light panel,
    // on which the card's light text of a dark card vanishes.
    const QColor text = Theme::fieldText.resolved(appearance);
    // The pressed background is the text colour at alpha 36 of 255, about 14 percent.
    const QString pressed = QString("rgba(%1, %2, %3, 36)").arg(text.red()).arg(text.green()).arg(text.blue());
    notNowButton->setStyleSheet(
        QString("QToolButton { color: %1; background: transparent; border: none; border-radius: 4px;"
                " padding: 1px 16px 1px 4px; }"
                "QToolButton:pressed, QToolButton::menu-button:pressed { background: %2; }"
                "QToolButton::menu-button { border: none; border-radius: 4px; width: 14px; }")
            .arg(text.name(), pressed));
    auto* menu = new QMenu(notNowButton);
    // The menu pops up in the desktop's own colours, not the card's.
    menu->setPalette(QGuiApplication::palette());
    // Repeats the button's own action inside the menu.
    menu->addAction("Not now", this, notNow);
    if (prompt.never) {
        // Without a `neverTitle`, the item reads "Never for " and the name.
        const QString title = prompt.neverTitle.value_or("Never for " + prompt.never->name);
        // The identifier is copied into the action, so it does not depend on `prompt` outliving
        // the constructor.
        menu->addAction(title, this, [never = std::move(never), identifier = prompt.never->identifier] {
            never(identifier);
        });
    }
    notNowButton->setMenu(menu);
    connect(notNowButton, &QToolButton::clicked, this, notNow);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(6);
    controls->addStretch();
    controls->addWidget(action, 0, Qt::AlignHCenter);
    controls->addWidget(notNowButton, 0, Qt::AlignHCenter);
    controls->addStretch();

    const int controlsWidth = std::max(action->sizeHint().width(), notNowButton->sizeHint().width());
    // Example: with the wider button at 90 pixels, 440 − 28 − 38 − 36 − 4 − 90 leaves 244 pixels
    // for the text.
    const int textWidth = cardWidth - 2 * paddingX - iconSide - 3 * spacing - spacerMinimum - controlsWidth;
    const QFont titleFont = panelFont(13, QFont::DemiBold);
    const QFont messageFont = panelFont(12);
    QLabel* title = textLabel("title", titleFont, Theme::fieldText.resolved(appearance), this);
    title->setText(limitedLines(prompt.title, titleFont, textWidth, lineLimit));
    QLabel* message = textLabel("message", messageFont, Theme::caption.resolved(appearance), this);
    message->setText(limitedLines(prompt.message, messageFont, textWidth, lineLimit));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addStretch();
    texts->addWidget(title);
    texts->addWidget(message);
    texts->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    row->setSpacing(spacing);
    row->addWidget(new PromptIcon(glyphFor(prompt.symbol), this), 0, Qt::AlignVCenter);
    row->addLayout(texts);
    row->addStretch();
    row->addSpacing(spacerMinimum);
    row->addLayout(controls);
    // The width stays at `cardWidth` and the height comes from the laid-out row; the panel's mask
    // and placement rely on this fixed size.
    setFixedSize(cardWidth, row->sizeHint().height());
}

// Turns newlines into line separators so the layout breaks there. Each line is taken whole until
// `lines − 1` have been kept; the rest of the text from that point is then joined into one line
// and elided to `width`. Example: with `lines` at 2, a text that wraps to three lines keeps its
// first line, and its second and third become one line ending in an ellipsis. With `lines` at 1
// the whole text is elided onto a single line.
QString StartPromptView::limitedLines(const QString& text, const QFont& font, int width, int lines) {
    QString laidOut = text;
    laidOut.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            QString rest = laidOut.mid(line.textStart());
            // Separators in the remainder become spaces, so the elided last line reads as one run
            // of text.
            rest.replace(QChar::LineSeparator, ' ');
            shown << QFontMetrics(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
            break;
        }
        // The line's text loses its break separator and the spaces around the wrap point.
        shown << laidOut.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return shown.join('\n');
}

QPainterPath StartPromptView::outline(const QRectF& rect) {
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    return shape;
}

void StartPromptView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = outline(QRectF(rect()));
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Theme::backgroundTop.resolved(appearance_));
    gradient.setColorAt(1, Theme::backgroundBottom.resolved(appearance_));
    painter.fillPath(shape, gradient);
    // The hairline lies inside the card's edge.
    painter.setPen(QPen(Theme::hairline.resolved(appearance_), 1));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is inset by half a pixel so the 1-pixel pen falls wholly inside the card, and
    // the radius shrinks by the same half pixel so the hairline stays concentric with the filled
    // shape.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
}

void StartPromptView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        record_();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tellhaven
