/*
 * Builds a settings tab as a scroll area over one column of group boxes, and serves the model's
 * settings scroll requests. Sections are inserted above a trailing stretch, so they stack from the
 * top, and each box's object name is what a request targets. A request is checked when the form
 * shows, and whenever the request changes while the form is visible. If `holds_` accepts the
 * target, a delayed task animates the scroll bar through scheduled steps and then resets the
 * request to none.
 */
#include "shell/SettingsForm.h"

#include "app/AppModel.h"
#include "shell/SymbolLabel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <QPointer>

#include <cmath>
#include <numbers>

namespace tellhaven {

namespace {

// The wait between noticing a request in scrollIfRequested and starting the scroll.
constexpr Duration scrollDelay = seconds(0.25);
// The scroll itself: an ease in and out over these steps.
constexpr double scrollSeconds = 0.3;
// With 0.3 s over 18 steps, each step lands about 16.7 ms after the one before.
constexpr int scrollSteps = 18;

}  // namespace

SettingsForm::SettingsForm(AppModel& model, Runtime& runtime, std::function<bool(const QString&)> holds,
                           QWidget* parent)
    : QScrollArea(parent), model_(model), runtime_(runtime), holds_(std::move(holds)), content_(new QWidget) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QVBoxLayout(content_);
    column->setSpacing(14);
    // The stretch stays the column's last item, and section() inserts before it, so boxes pack at
    // the top instead of spreading over the height.
    column->addStretch(1);
    setWidget(content_);
    // A hidden form ignores the change here and picks the request up in showEvent instead.
    requestObservation_ = model_.settingsScrollRequest.observe([this] {
        if (isVisible()) scrollIfRequested();
    });
}

QFormLayout* SettingsForm::section(const QString& header, const QString& id) {
    auto* box = new QGroupBox(header);
    box->setObjectName(id);
    auto* form = new QFormLayout(box);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Relies on the constructor having given content_ a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    // count() - 1 is the stretch's index, so each new box lands below earlier sections and above
    // the stretch.
    column->insertWidget(column->count() - 1, box);
    return form;
}

QWidget* SettingsForm::sectionWidget(const QString& id) const {
    // An empty id finds nothing, so sections made without an id are never scroll targets. Only
    // content_'s direct children, the group boxes, are searched.
    return id.isEmpty() ? nullptr : content_->findChild<QGroupBox*>(id, Qt::FindDirectChildrenOnly);
}

ToneLabel* SettingsForm::helpText(const QString& text) { return calloutText(text, std::nullopt); }

ToneLabel* SettingsForm::calloutText(const QString& text, std::optional<Theme::Color> tone) {
    auto* label = new ToneLabel(text, tone);
    label->setWordWrap(true);
    QFont font = label->font();
    // 0.92 of the inherited size: a 13-point font becomes about 12 points.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    return label;
}

QWidget* SettingsForm::allowedLabel() {
    auto* row = new QWidget;
    row->setObjectName("allowed");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SymbolLabel(SymbolLabel::checkmark, Theme::green));
    layout->addWidget(new ToneLabel("Allowed", Theme::green));
    layout->addStretch(1);
    return row;
}

void SettingsForm::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    scrollIfRequested();
}

void SettingsForm::scrollIfRequested() {
    const auto& request = model_.settingsScrollRequest();
    if (!request || !holds_(request->target)) return;
    const QString target = request->target;
    // The QPointer turns the delayed task into a no-op if the form is gone by then. The target is
    // copied, so a later request does not change what this task scrolls to.
    runtime_.schedule(runtime_.now() + scrollDelay, runtime_.main(), [self = QPointer(this), target] {
        if (!self) return;
        self->scrollTo(target);
        // Whatever request is pending by now: this one has been served.
        self->model_.settingsScrollRequest.set(std::nullopt);
    });
}

void SettingsForm::scrollTo(const QString& id) {
    QWidget* section = sectionWidget(id);
    if (!section) return;
    QPointer<QScrollBar> bar = verticalScrollBar();
    const int from = bar->value();
    // section->y() is relative to content_, so it is the bar value that puts the box at the top;
    // capping at maximum lets a section near the end scroll only as far as it can.
    const int to = std::min(section->y(), bar->maximum());
    for (int step = 1; step <= scrollSteps; ++step) {
        const double t = double(step) / scrollSteps;
        // Half a cosine from 0 to 1: at step 3 of 18, t ≈ 0.167 and eased ≈ 0.067; at step 9, t =
        // 0.5 and eased = 0.5. It is slow at both ends.
        const double eased = 0.5 - std::cos(t * std::numbers::pi) / 2;
        // Every step is scheduled now for its own time, with from and to fixed at this moment; the
        // guarded bar pointer drops steps once the scroll bar is destroyed.
        runtime_.schedule(runtime_.now() + seconds(scrollSeconds * t), runtime_.main(), [bar, from, to, eased] {
            if (bar) bar->setValue(int(std::lround(from + (to - from) * eased)));
        });
    }
}

}  // namespace tellhaven
