/*
 * Builds the small idle panel: a scaled-down record button covering the whole widget, whose click
 * asks the model to start recording, and a warning badge near the top-right corner. Changes to
 * three model values each re-render the button's busy state, the badge's visibility and both tool
 * tips. The subscriptions are kept in `observations_` for the widget's lifetime.
 */
#include "panels/CompactStandby.h"

#include "app/AppModel.h"
#include "panels/RecordButton.h"
#include "panels/WarningBadge.h"

namespace tellhaven {

namespace {

constexpr double buttonScale = 0.46;
constexpr double badgeSize = 15;
constexpr int badgeMargin = 8;

}  // namespace

CompactStandby::CompactStandby(AppModel& model, FrameClock& frames, QWidget* parent)
    : QWidget(parent), model_(model), button_(new RecordButton(frames, this)), badge_(new WarningBadge(badgeSize, this)) {
    setFixedSize(size);
    button_->setObjectName("compactStandbyButton");
    button_->setGeometry(rect());
    button_->setScale(buttonScale);
    button_->setAction([this] { model_.startRecording(); });
    badge_->setObjectName("compactStandbyBadge");
    // Placed by the badge's own width, so it sits `badgeMargin` in from both the right and the top
    // edge whatever its size.
    badge_->move(width() - badgeMargin - badge_->width(), badgeMargin);

    auto rerender = [this] { render(); };
    observations_.push_back(model_.accessibilityGranted.observe(rerender));
    observations_.push_back(model_.notice.observe(rerender));
    observations_.push_back(model_.isStarting.observe(rerender));
    // Renders once here, so the panel is right before any observed value changes.
    render();
}

void CompactStandby::setAppearance(Theme::Appearance appearance) {
    button_->setAppearance(appearance);
    badge_->setAppearance(appearance);
}

std::optional<QString> CompactStandby::problem() const {
    if (!model_.accessibilityGranted())
        return "Tellhaven needs Accessibility access to control Voice Memos. Click the button to allow it.";
    return model_.notice();
}

void CompactStandby::render() {
    const auto warning = problem();
    button_->setBusy(model_.isStarting());
    badge_->setVisible(warning.has_value());
    badge_->setToolTip(warning.value_or(QString()));
    // With no warning, the badge's tip is emptied while the panel's falls back to the click hint.
    setToolTip(warning.value_or("Click to start recording"));
}

}  // namespace tellhaven
