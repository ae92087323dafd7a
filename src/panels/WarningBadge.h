#pragma once

#include "panels/Theme.h"

#include <QWidget>

namespace tellhaven {

// The orange warning symbol in a corner of a compact view, `glyphSize` points square.
class WarningBadge : public QWidget {
    Q_OBJECT

public:
    WarningBadge(double glyphSize, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
};

}  // namespace tellhaven
