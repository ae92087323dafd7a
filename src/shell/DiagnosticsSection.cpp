/*
 * Offers a button that starts the diagnostics and another that copies the report, with a spinner
 * beside them while the checks run, and a form row for each check result. Two observations keep
 * the button, the spinner and the rows in step with the diagnostics state, and the constructor
 * applies both once. The spinner animates by scheduling its own next frame on the runtime's clock,
 * and a generation counter ends chains that are out of date.
 */
#include "shell/DiagnosticsSection.h"

#include "app/AppModel.h"
#include "automation/Diagnostics.h"
#include "panels/Glyphs.h"
#include "runtime/Runtime.h"
#include "shell/SettingsForm.h"
#include "shell/SymbolLabel.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

namespace tellhaven {

namespace {

// The small indeterminate progress indicator; it turns on the runtime's clock while it shows.
class Spinner final : public QWidget {
public:
    explicit Spinner(Runtime& runtime) : runtime_(runtime) {
        setObjectName("spinner");
        // The spinner glyph is drawn into this fixed 16 by 16 pixel rectangle.
        setFixedSize(16, 16);
    }

protected:
    // Each show starts a new tick chain with a fresh generation, and each hide bumps the
    // generation so the pending tick finds a mismatch and stops. Show (1), hide (2), show (3): the
    // chain from 1 stops, so only one chain runs.
    void showEvent(QShowEvent*) override { tick(++generation_); }
    void hideEvent(QHideEvent*) override { ++generation_; }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The frame is drawn from the runtime's clock in seconds, so the picture follows the time
        // and not the number of ticks.
        const double t = std::chrono::duration<double>(runtime_.now()).count();
        Glyphs::spinner(painter, rect(), palette().color(QPalette::WindowText), t);
    }

private:
    // A tick from an older generation returns at once. Otherwise it repaints and schedules the
    // next tick on the main queue 1/12 s later, about twelve frames a second. The QPointer makes a
    // tick that arrives after the spinner is destroyed do nothing.
    void tick(int generation) {
        if (generation != generation_) return;
        update();
        runtime_.schedule(runtime_.now() + seconds(1.0 / 12), runtime_.main(),
                          [self = QPointer(this), generation] {
                              if (self) self->tick(generation);
                          });
    }

    Runtime& runtime_;
    int generation_ = 0;
};

}  // namespace

DiagnosticsSection::DiagnosticsSection(AppModel& model, Diagnostics& diagnostics, Runtime& runtime, QWidget* parent)
    : QWidget(parent), model_(model), diagnostics_(diagnostics), check_(new QPushButton("Check Voice Memos")),
      spinner_(new Spinner(runtime)), rows_(new QFormLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    check_->setObjectName("checkVoiceMemos");
    auto* copy = new QPushButton("Copy Diagnostics");
    copy->setObjectName("copyDiagnostics");
    buttons->addWidget(check_);
    buttons->addWidget(copy);
    buttons->addWidget(spinner_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addLayout(rows_);
    column->addWidget(SettingsForm::helpText(
        "The report has versions and check results only. It never includes recording names or audio."));

    connect(check_, &QPushButton::clicked, this, [this] { model_.runDiagnostics(); });
    connect(copy, &QPushButton::clicked, this, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(diagnostics_.report());
    });
    // The check button is disabled, and the spinner visible, exactly while the diagnostics report
    // that they are checking.
    auto showChecking = [this] {
        check_->setEnabled(!diagnostics_.checking());
        spinner_->setVisible(diagnostics_.checking());
    };
    checkingObservation_ = diagnostics_.checking.observe(showChecking);
    checksObservation_ = diagnostics_.checks.observe([this] { showChecks(); });
    showChecking();
    showChecks();
}

void DiagnosticsSection::showChecks() {
    while (rows_->rowCount() > 0) rows_->removeRow(0);
    for (const Diagnostics::Check& check : diagnostics_.checks()) {
        // A passing check shows a green checkmark, and a failing one an orange warning.
        const Theme::Color tone = check.ok ? Theme::green : Theme::orange;
        auto* label = new QWidget;
        // The row's object name comes from the check's id, one per check.
        label->setObjectName(check.id.toString());
        auto* labelRow = new QHBoxLayout(label);
        labelRow->setContentsMargins(0, 0, 0, 0);
        labelRow->addWidget(new SymbolLabel(check.ok ? SymbolLabel::checkmark : SymbolLabel::warning, tone));
        labelRow->addWidget(new ToneLabel(check.name, tone));
        auto* detail = SettingsForm::helpText(check.detail);
        detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rows_->addRow(label, detail);
    }
}

}  // namespace tellhaven
