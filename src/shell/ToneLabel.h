#pragma once

#include "panels/Theme.h"

#include <QLabel>

#include <optional>

namespace tellhaven {

// A text in one of the palette's colours, or without one in the secondary text colour, taken
// from the look of the window it shows in, and again whenever that look changes.
class ToneLabel final : public QLabel {
public:
    explicit ToneLabel(const QString& text, std::optional<Theme::Color> tone = std::nullopt,
                       QWidget* parent = nullptr);

    void setTone(std::optional<Theme::Color> tone);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showTone();

    std::optional<Theme::Color> tone_;
};

}  // namespace tellhaven
