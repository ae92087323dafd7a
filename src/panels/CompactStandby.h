#pragma once

#include "panels/FrameClock.h"
#include "panels/Theme.h"
#include "runtime/Observed.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace tellhaven {

class AppModel;
class RecordButton;
class WarningBadge;

// The idle panel in its small form: the record button, scaled down, with a warning badge in
// the top-right corner while something needs attention. Main thread only.
class CompactStandby : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{96, 96};

    CompactStandby(AppModel& model, FrameClock& frames, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);
    // The warning the badge and the tool tip show, if any.
    std::optional<QString> problem() const;

private:
    void render();

    AppModel& model_;
    RecordButton* button_;
    WarningBadge* badge_;
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
