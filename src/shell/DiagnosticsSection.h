#pragma once

#include "runtime/Observed.h"

#include <QWidget>

class QPushButton;
class QFormLayout;

namespace tellhaven {

class AppModel;
class Diagnostics;
class Runtime;

// Runs the self-checks, shows one row per result and copies the report for a support request.
class DiagnosticsSection final : public QWidget {
public:
    DiagnosticsSection(AppModel& model, Diagnostics& diagnostics, Runtime& runtime, QWidget* parent = nullptr);

private:
    void showChecks();

    AppModel& model_;
    Diagnostics& diagnostics_;
    QPushButton* check_;
    QWidget* spinner_;
    QFormLayout* rows_;
    Subscription checksObservation_;
    Subscription checkingObservation_;
};

}  // namespace tellhaven
