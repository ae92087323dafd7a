#pragma once

#include "panels/FrameClock.h"
#include "panels/KeptPicture.h"
#include "panels/Theme.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"
#include "runtime/Task.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace tellhaven {

class AppModel;
class NameConfirmButton;

// The capsule-shaped name field with its round confirm button. The field edits the model's
// `nameText` directly; Return or the button submits. It takes the keyboard focus of its window
// when it is shown, again 0.15 s later, and whenever a window of ours becomes the key window.
class NamePill : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize pillSize{252, 48};
    // Room around the capsule for its glow.
    static constexpr int glowMargin = 12;

    NamePill(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

    QLineEdit& field() const { return *field_; }
    NameConfirmButton& confirmButton() const { return *confirm_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void render();
    void paintCapsule(QPainter& painter) const;
    void focusField();
    void focusSoon();
    static Task<> focusAgain(QPointer<NamePill> pill);

    AppModel& model_;
    Runtime& runtime_;
    QLineEdit* field_;
    NameConfirmButton* confirm_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    // The caret's blink repaints part of the pill, whose glow is blurred once for each appearance.
    KeptPicture<Theme::Appearance> capsule_;
    Subscription nameObservation_;
    Subscription statusObservation_;
    QMetaObject::Connection keyWindowWatch_;
};

}  // namespace tellhaven
