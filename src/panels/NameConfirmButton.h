#pragma once

#include "panels/FrameClock.h"
#include "panels/Theme.h"
#include "panels/FrameFollower.h"

#include <QAbstractButton>

namespace tellhaven {

// The round confirm button at the end of the name field: a warm-yellow disc with a checkmark, or a
// spinner while the name is being saved. Dimmed while there is no name to save.
class NameConfirmButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 34;

    explicit NameConfirmButton(FrameClock& frames, QWidget* parent = nullptr);

    void setSaving(bool saving);
    void setDimmed(bool dimmed);
    void setAppearance(Theme::Appearance appearance);

    bool isSaving() const { return saving_; }
    bool isDimmed() const { return dimmed_; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameClock& frames_;
    bool saving_ = false;
    // The spinner turns only while saving.
    FrameFollower follower_{frames_, *this, [this] { update(); }, [this] { return saving_; }};
    bool dimmed_ = false;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
};

}  // namespace tellhaven
