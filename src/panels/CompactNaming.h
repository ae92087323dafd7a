#pragma once

#include "panels/FrameClock.h"
#include "panels/Theme.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace tellhaven {

class AppModel;
class CornerButton;
class NamePill;

// The naming panel in its small form: the name pill over a row with a skip button, a centre
// label and a two-click delete button. Main thread only.
//
// The buttons end the phase from inside their own click; the view lives on, hidden, so that
// nothing is destroyed under them.
class CompactNaming : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize size{280, 112};

    enum class Hover { skip, delete_ };
    enum class Tone { warmYellow, red, timer };

    // The centre label: the first rule that applies decides.
    struct Centre {
        enum class Style { message, hint, clock };
        QString text;
        Style style = Style::message;
        Tone tone = Tone::timer;
        friend bool operator==(const Centre&, const Centre&) = default;
    };
    static std::optional<Centre> centreFor(const AppModel& model, std::optional<Hover> hovered);

    CompactNaming(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);
    std::optional<Hover> hovered() const { return hovered_; }

private:
    void render();
    void pointerEntered(Hover button);
    void pointerLeft(Hover button);
    QColor color(Tone tone) const;

    AppModel& model_;
    NamePill* pill_;
    CornerButton* skip_;
    CornerButton* delete_;
    QLabel* centre_;
    std::optional<Hover> hovered_;
    bool naming_ = false;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    std::vector<Subscription> observations_;
};

}  // namespace tellhaven
