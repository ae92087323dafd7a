/*
 * Builds and keeps up the small naming panel: the name pill, with a row under it holding the skip
 * button at the pill's left edge, the delete button at its right edge and the centre label between
 * them. The constructor wires both buttons and Escape to the model and subscribes render to four
 * model values. render then rebuilds the enabled states, button colours and centre label from the
 * model and the hovered button. centreFor picks the label by a fixed order of rules, and the hover
 * handlers keep the hovered button before each re-render.
 */
#include "panels/CompactNaming.h"

#include "app/AppModel.h"
#include "app/RecorderClock.h"
#include "panels/CompactRed.h"
#include "panels/CornerButton.h"
#include "panels/Glyphs.h"
#include "panels/NamePill.h"
#include "panels/PanelFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QShortcut>

namespace tellhaven {

namespace {

constexpr int topMargin = 2;
constexpr int rowSpacing = 4;
constexpr QSize buttonFrame{26, 22};
constexpr double glyphSize = 12;
constexpr int buttonGap = 8;

using Style = CompactNaming::Centre::Style;
using Tone = CompactNaming::Tone;

// Each style maps to one panel font; the empty font after the switch is reached only by a Style
// value outside the three named.
QFont fontFor(Style style) {
    switch (style) {
    case Style::message:
        return panelFont(10);
    case Style::hint: {
        QFont font = panelFont(9.5, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
        return font;
    }
    case Style::clock:
        return panelFont(13);
    }
    return {};
}

}  // namespace

// The order decides ties: a failed naming wins over everything, the call hint needs no hover and
// no armed delete, an armed delete beats any hover hint, and the clock shows only while the phase
// is naming; with none of these the label is cleared.
std::optional<CompactNaming::Centre> CompactNaming::centreFor(const AppModel& model, std::optional<Hover> hovered) {
    const AppModel::NamingStatus& status = model.namingStatus();
    if (status.kind == AppModel::NamingStatus::Kind::failed) return Centre{status.message, Style::message, Tone::warmYellow};
    if (model.callHint() && !hovered && !model.confirmingDelete())
        return Centre{"Call stopped it?", Style::message, Tone::warmYellow};
    if (model.confirmingDelete()) return Centre{"CLICK AGAIN TO DELETE", Style::hint, Tone::red};
    if (hovered == Hover::delete_) return Centre{"DELETE RECORDING", Style::hint, Tone::red};
    if (hovered == Hover::skip) return Centre{"SKIP RENAMING", Style::hint, Tone::warmYellow};
    if (const auto* naming = model.phase().naming()) return Centre{clock(naming->duration), Style::clock, Tone::timer};
    return std::nullopt;
}

CompactNaming::CompactNaming(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent)
    : QWidget(parent),
      model_(model),
      pill_(new NamePill(model, runtime, frames, this)),
      skip_(new CornerButton(frames, glyphSize, buttonFrame, this)),
      delete_(new CornerButton(frames, glyphSize, buttonFrame, this)),
      centre_(new QLabel(this)) {
    setFixedSize(size);
    // The pill and the button row are centred as one block, with topMargin pushing the pill down
    // by 2 px inside it: the pill's top is (112 − stackHeight) / 2 + 2.
    const int stackHeight = topMargin + NamePill::pillSize.height() + rowSpacing + buttonFrame.height();
    const QRect pill(QPoint((width() - NamePill::pillSize.width()) / 2, (height() - stackHeight) / 2 + topMargin),
                     NamePill::pillSize);
    pill_->setObjectName("compactNamePill");
    // The pill widget carries a glow border, so it is moved up and left by that margin to put the
    // pill itself on `pill`.
    pill_->move(pill.topLeft() - QPoint(NamePill::glowMargin, NamePill::glowMargin));

    // QRect::bottom() is the pill's last pixel row, so the row starts one pixel below it plus the
    // 4 px spacing.
    const int rowTop = pill.bottom() + 1 + rowSpacing;
    skip_->setObjectName("compactSkipButton");
    skip_->setGlyph(Glyphs::forwardEnd);
    skip_->setAccessibleName("Skip renaming");
    skip_->setAction([this] { model_.skipNaming(); });
    skip_->move(pill.left(), rowTop);
    // The skip button's cancel shortcut: it answers only while the button is shown and enabled.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), skip_);
    connect(escape, &QShortcut::activated, this, [this] { model_.skipNaming(); });

    delete_->setObjectName("compactDeleteButton");
    delete_->setGlyph(Glyphs::xmark);
    delete_->setAction([this] { model_.deleteRecording(); });
    // right() + 1 is the pill's right edge, so the delete button's right edge lines up with it.
    delete_->move(pill.right() + 1 - buttonFrame.width(), rowTop);

    // The label starts past the skip button and an 8 px gap and keeps the same margin on the
    // right, which mirrors the delete button only because the pill is centred: a pill left of L
    // gives a label from L + 34 to 280 − (L + 34).
    const int centreLeft = pill.left() + buttonFrame.width() + buttonGap;
    centre_->setObjectName("compactCentre");
    // Pointer events pass through the label, so it never takes hovers or clicks.
    centre_->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre_->setAlignment(Qt::AlignCenter);
    centre_->setTextFormat(Qt::PlainText);
    centre_->setGeometry(centreLeft, rowTop, width() - 2 * centreLeft, buttonFrame.height());

    skip_->setHoverHandlers([this] { pointerEntered(Hover::skip); }, [this] { pointerLeft(Hover::skip); });
    delete_->setHoverHandlers([this] { pointerEntered(Hover::delete_); }, [this] { pointerLeft(Hover::delete_); });

    // Any of the four observed values changing re-renders the whole panel; the call at the end
    // gives the first state without waiting for a change.
    auto rerender = [this] { render(); };
    observations_.push_back(model_.phase.observe(rerender));
    observations_.push_back(model_.namingStatus.observe(rerender));
    observations_.push_back(model_.confirmingDelete.observe(rerender));
    observations_.push_back(model_.callHint.observe(rerender));
    render();
}

void CompactNaming::setAppearance(Theme::Appearance appearance) {
    if (appearance == appearance_) return;
    appearance_ = appearance;
    pill_->setAppearance(appearance);
    render();
}

void CompactNaming::pointerEntered(Hover button) {
    hovered_ = button;
    render();
}

void CompactNaming::pointerLeft(Hover button) {
    // An enter on the other button may arrive before the leave of this one.
    if (hovered_ == button) hovered_.reset();
    // Leaving the delete button disarms a pending delete unless naming is busy, so the confirming
    // click must come before the pointer leaves.
    if (button == Hover::delete_ && !model_.namingStatus().isBusy()) model_.confirmingDelete.set(false);
    render();
}

QColor CompactNaming::color(Tone tone) const {
    switch (tone) {
    case Tone::warmYellow:
        return Theme::warmYellow.resolved(appearance_);
    case Tone::red:
        return compactRed.resolved(appearance_);
    case Tone::timer:
        return Theme::timer.resolved(appearance_);
    }
    return {};
}

void CompactNaming::render() {
    // Each naming starts with no button hovered.
    const bool naming = model_.phase().naming() != nullptr;
    // The hover is dropped only on the change into naming, not on each render during it.
    if (naming && !naming_) hovered_.reset();
    naming_ = naming;

    const bool busy = model_.namingStatus().isBusy();
    const bool armed = model_.confirmingDelete();
    // While busy both buttons are disabled; the delete button's accessible name says whether the
    // next click deletes.
    skip_->setEnabled(!busy);
    delete_->setEnabled(!busy);
    delete_->setAccessibleName(armed ? "Confirm delete recording" : "Delete recording");
    const QColor rest = Theme::caption.resolved(appearance_);
    // Skip turns yellow on hover; delete turns red on hover or while armed; otherwise both use the
    // caption colour.
    skip_->setColor(hovered_ == Hover::skip ? color(Tone::warmYellow) : rest, false);
    delete_->setColor(hovered_ == Hover::delete_ || armed ? color(Tone::red) : rest, false);

    const auto centre = centreFor(model_, hovered_);
    if (!centre) {
        centre_->clear();
        return;
    }
    const QFont font = fontFor(centre->style);
    centre_->setFont(font);
    QPalette palette = centre_->palette();
    palette.setColor(QPalette::WindowText, color(centre->tone));
    centre_->setPalette(palette);
    // One line at most.
    centre_->setText(QFontMetrics(font).elidedText(centre->text, Qt::ElideRight, centre_->width()));
}

}  // namespace tellhaven
