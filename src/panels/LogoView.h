#pragma once

#include "panels/KeptPicture.h"
#include "panels/Theme.h"

#include <QWidget>

namespace tellhaven {

// The application's logo: a red record mark with the name beside it, 52 points high by default,
// drawn to fit the rectangle it is given at a fixed aspect ratio. It takes no clicks.
class LogoView : public QWidget {
    Q_OBJECT

public:
    explicit LogoView(QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    // The level ring's glow reaches under the logo, which is then repainted on every frame.
    KeptPicture<Theme::Appearance> picture_;
};

}  // namespace tellhaven
