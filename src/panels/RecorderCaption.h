#pragma once

#include "app/AppModel.h"
#include "panels/FrameClock.h"
#include "panels/RecorderWindowView.h"
#include "panels/Theme.h"
#include "runtime/Runtime.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace tellhaven {

// The line under the centre of the full recorder layout: in a fixed order of precedence, a failed
// naming, a call that may have cut the recording short, the naming clock with the hovered
// button's hint, missing Accessibility permission, the running recording, a notice, or how to
// start. Its texts take no clicks; only its buttons and the alert captions do.
class RecorderCaption : public QWidget {
    Q_OBJECT

public:
    // The slot is 40 points high with its content at the top; longer content runs on below it
    // over the panel's bottom padding, so the widget reaches down to the panel's bottom edge.
    static constexpr int slotHeight = 40;

    // What the caption reads from the model and from its view.
    struct State {
        AppModel::Phase phase;
        AppModel::NamingStatus namingStatus;
        bool callHint = false;
        bool confirmingDelete = false;
        std::optional<RecorderWindowView::Hover> hovered;
        bool accessibilityGranted = true;
        std::optional<AppModel::RecordingAlert> alert;
        std::optional<QString> notice;
        bool isStarting = false;
        bool isPaused = false;
        bool listening = false;
        double silentFor = 0;
        double silenceLimit = 15;

        static State of(const AppModel& model, std::optional<RecorderWindowView::Hover> hovered, double silenceLimit);
    };

    // A small line under the main one.
    struct Line {
        enum class Style { hint, notice, quiet };
        enum class Tone { warmYellow, deleteRed, orange };
        QString text;
        Style style;
        Tone tone;
        friend bool operator==(const Line&, const Line&) = default;
    };

    struct Content {
        enum class Kind {
            namingFailed,  // `text`: the message
            callHint,
            namingClock,  // `text`: the duration; `line`: the hover hint
            accessibilityPrompt,
            recording,       // `line`: the second line; the elapsed time ticks by itself
            autoStop,        // `deadline`
            stillRecording,  // `text`: the reason
            notice,          // `text`
            starting,
            tapToStart,
        };
        Kind kind;
        QString text;
        std::optional<Line> line;
        QDateTime deadline;
        friend bool operator==(const Content&, const Content&) = default;
    };

    // The first caption that applies; `recording` is whether the phase is recording.
    static Content contentFor(const State& state, bool recording);
    static std::optional<Line> hoverHint(const State& state);

    RecorderCaption(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent = nullptr);
    ~RecorderCaption() override;

    // Rebuilds only when what is shown changes.
    void setContent(const Content& content, Theme::Appearance appearance);

private:
    QWidget* build(const Content& content);
    QWidget* buildRecording(const Content& content);
    QWidget* buildAlert(const Content& content);
    QWidget* buildCallHint();
    QWidget* buildAccessibilityPrompt();
    void tickElapsed(QLabel* label, Instant at);
    QColor color(Line::Tone tone) const;

    AppModel& model_;
    Runtime& runtime_;
    FrameClock& frames_;
    std::optional<Content> content_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
    QWidget* body_ = nullptr;
    // The elapsed-time schedule of the shown caption; a rebuild ends it.
    std::shared_ptr<int> elapsedSchedule_;
};

}  // namespace tellhaven
