#pragma once

#include "panels/Theme.h"

#include <QWidget>

namespace tellhaven {

class NamePill;

// The centre of the full recorder layout while a recording is named: the name pill on a warm
// glow with two thin rings, and five small bars under it. Only the pill takes clicks.
class NamingView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{300, 200};

    // Takes the pill as its child.
    NamingView(NamePill* pill, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NamePill* pill_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
};

}  // namespace tellhaven
