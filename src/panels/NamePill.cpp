#include "panels/NamePill.h"

#include "app/AppModel.h"
#include "panels/GaussianBlur.h"
#include "panels/NameConfirmButton.h"
#include "panels/PanelFont.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QWindow>
#include <QPainter>
#include <QPainterPath>

namespace tellhaven {

namespace {

constexpr double refocusDelay = 0.15;
constexpr int leadingMargin = 16;
constexpr int trailingMargin = 7;
constexpr int spacing = 8;
constexpr double borderWidth = 2;
constexpr double glowOpacity = 0.35;
constexpr double glowBlur = 12;

// Spaces and tabs only: a line break is part of the name as far as the button is concerned.
bool isBlank(const QString& text) {
    for (QChar ch : text)
        if (ch != u' ' && ch != u'\t') return false;
    return true;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

}  // namespace

NamePill::NamePill(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent)
    : QWidget(parent),
      model_(model),
      runtime_(runtime),
      field_(new QLineEdit(this)),
      confirm_(new NameConfirmButton(frames, this)) {
    setFixedSize(sizeHint());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(glowMargin + leadingMargin, glowMargin, glowMargin + trailingMargin, glowMargin);
    row->setSpacing(spacing);
    row->addWidget(field_, 1, Qt::AlignVCenter);
    row->addWidget(confirm_, 0, Qt::AlignVCenter);

    field_->setFrame(false);
    field_->setAutoFillBackground(false);
    field_->setFont(panelFont(15));
    field_->setPlaceholderText("Name your recording...");

    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.nameText.set(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { model_.submitName(); });
    connect(confirm_, &QAbstractButton::clicked, this, [this] { model_.submitName(); });
    nameObservation_ = model_.nameText.observe([this] { render(); });
    statusObservation_ = model_.namingStatus.observe([this] { render(); });
    setAppearance(appearance_);
}

QSize NamePill::sizeHint() const { return pillSize + QSize(2 * glowMargin, 2 * glowMargin); }

void NamePill::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::fieldText.resolved(appearance));
    palette.setColor(QPalette::PlaceholderText, Theme::caption.resolved(appearance));
    // The field's tint: its selection.
    palette.setColor(QPalette::Highlight, Theme::warmYellow.resolved(appearance));
    field_->setPalette(palette);
    confirm_->setAppearance(appearance);
    render();
    update();
}

void NamePill::render() {
    const QString& name = model_.nameText();
    // Only a text that differs is written back, so the caret stays where the user typed.
    if (field_->text() != name) field_->setText(name);
    const auto status = model_.namingStatus().kind;
    const bool busy = model_.namingStatus().isBusy();
    const bool empty = isBlank(name);
    field_->setEnabled(!busy);
    confirm_->setSaving(status == AppModel::NamingStatus::Kind::saving);
    confirm_->setDimmed(empty);
    confirm_->setEnabled(!empty && !busy);
}

void NamePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    capsule_.paint(painter, size(), appearance_, [this](QPainter& capsulePainter) { paintCapsule(capsulePainter); });
}

void NamePill::paintCapsule(QPainter& painter) const {
    const QRectF pill = QRectF(rect()).adjusted(glowMargin, glowMargin, -glowMargin, -glowMargin);
    QColor glow = Theme::warmYellow.resolved(appearance_);
    glow.setAlphaF(float(glowOpacity));
    // A shadow's blur radius spreads about twice the Gaussian's standard deviation.
    paintBlurred(painter, QRectF(rect()), glowBlur / 2, [&](QPainter& layer) { layer.fillPath(capsule(pill), glow); });
    painter.fillPath(capsule(pill), Theme::fieldFill.resolved(appearance_));
    const double inset = borderWidth / 2;
    painter.setPen(QPen(Theme::warmYellow.resolved(appearance_), borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule(pill.adjusted(inset, inset, -inset, -inset)));
}

void NamePill::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Any window of ours becoming key gives the field its window's focus back. Setting the focus
    // inside our own window never takes the keyboard from the window that has it.
    keyWindowWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window) focusField();
    });
    focusSoon();
}

void NamePill::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    disconnect(keyWindowWatch_);
}

void NamePill::focusField() {
    if (isVisible()) field_->setFocus(Qt::OtherFocusReason);
}

// The window may take its first focus only after it has been laid out and shown; the second try
// catches that.
void NamePill::focusSoon() {
    focusField();
    spawn(runtime_.main(), focusAgain(this));
}

Task<> NamePill::focusAgain(QPointer<NamePill> pill) {
    co_await sleepFor(seconds(refocusDelay));
    // A cancelled sleep ends early; the focus is still taken.
    if (pill) pill->focusField();
}

}  // namespace tellhaven
