#pragma once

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
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
};

}  // namespace tellhaven
