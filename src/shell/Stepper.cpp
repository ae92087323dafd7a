/*
 * Keeps a number in value_ and shows it through label_ beside two buttons. Both buttons go through
 * stepBy, which clamps the value and emits only when it changes. setValue updates the text and the
 * buttons' enabled states without emitting.
 */
#include "shell/Stepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace tellhaven {

Stepper::Stepper(Range range, std::function<QString(double)> label, QWidget* parent)
    : QWidget(parent), range_(range), label_(std::move(label)), text_(new QLabel(this)),
      down_(new QToolButton(this)), up_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    down_->setText("−");
    up_->setText("+");
    down_->setObjectName("down");
    up_->setObjectName("up");
    layout->addWidget(down_);
    layout->addWidget(up_);
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    // Starts at the minimum, so the down button begins disabled.
    setValue(range.minimum);
}

QString Stepper::text() const { return text_->text(); }

void Stepper::setValue(double value) {
    value_ = value;
    text_->setText(label_(value));
    // Strict comparisons: at either end of the range, that end's button is disabled.
    down_->setEnabled(value > range_.minimum);
    up_->setEnabled(value < range_.maximum);
}

void Stepper::stepBy(int direction) {
    // Range 0..10 step 3: from 9, up gives 12, clamped to 10; from 10, up gives 10 again, and the
    // return below emits nothing.
    const double next = std::clamp(value_ + direction * range_.step, range_.minimum, range_.maximum);
    if (next == value_) return;
    setValue(next);
    emit stepped(next);
}

}  // namespace tellhaven
