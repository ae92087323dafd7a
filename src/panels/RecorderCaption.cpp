/*
 * Chooses and builds the caption under the recorder's centre. State::of gathers what the choice
 * reads, contentFor picks one Content by precedence, and setContent replaces the shown widget only
 * when the content or the appearance differs. build dispatches on the kind to small builders that
 * put labels into column layouts. The recording caption refreshes its elapsed time every second
 * through the runtime's scheduler until a rebuild ends it. The alert, call-hint and accessibility
 * captions send their clicks back to the model.
 */
#include "panels/RecorderCaption.h"

#include "panels/CountdownText.h"
#include "panels/KeptLabel.h"
#include "panels/PanelFont.h"
#include "panels/WaveText.h"
#include "services/AudioMeter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tellhaven {

namespace {

using Hover = RecorderWindowView::Hover;
using Kind = RecorderCaption::Content::Kind;
using Line = RecorderCaption::Line;

// Side margins for wrapped texts: wideMargin for full-width messages and noticeMargin for the
// notice under the recording clock.
constexpr int wideMargin = 24;
constexpr int noticeMargin = 16;

QFont hintFont() {
    QFont font = panelFont(10.5, QFont::DemiBold);
    // 10.5 units is about 7.9 points, with a fixed extra gap between letters for the upper-case
    // hints.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

QFont clockFont() { return panelFont(20); }

// A text that lets clicks through to the panel behind it.
QLabel* text(const QString& content, const QFont& font, const QColor& color, QWidget* parent) {
    // Parented to `parent`, so Qt deletes it with that widget.
    auto* label = new KeptLabel(content, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Inside a button a label would take the button's text colour.
    label->setForegroundRole(QPalette::WindowText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel* wrapped(QLabel* label) {
    // Word wrap lets a long message break inside the column's margins instead of widening the
    // caption.
    label->setWordWrap(true);
    return label;
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A column of rows with `spacing` between them and `margin` on either side. Texts span its width
// and centre their lines; a column narrowed to its content would wrap a short text that fits.
QVBoxLayout* column(QWidget* owner, int spacing, int margin) {
    auto* layout = new QVBoxLayout(owner);
    // Margins go only at the sides, and top alignment keeps the content at the top of the slot.
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// The alert captions take clicks over their whole rectangle.
class ClickArea : public QWidget {
public:
    ClickArea(std::function<void()> onClick, QWidget* parent) : QWidget(parent), onClick_(std::move(onClick)) {}

protected:
    // Accepting the press makes this widget receive the release. The click counts only when the
    // left button is released inside the rectangle, so dragging off cancels it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// A plain button whose label is whatever its layout holds.
class PlainButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Paints nothing itself, so only the labels in its layout show. Because those labels let mouse
    // events through, the button still takes the clicks.
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

RecorderCaption::State RecorderCaption::State::of(const AppModel& model, std::optional<Hover> hovered,
                                                  double silenceLimit) {
    // Reads the meter's listening state and silence time along with the model, and passes the
    // caller's hover and silence limit through unchanged.
    return {model.phase(),
            model.namingStatus(),
            model.callHint(),
            model.confirmingDelete(),
            hovered,
            model.accessibilityGranted(),
            model.alert(),
            model.notice(),
            model.isStarting(),
            model.isPaused(),
            model.meter().isListening(),
            model.meter().silentFor(),
            silenceLimit};
}

std::optional<Line> RecorderCaption::hoverHint(const State& state) {
    using Style = Line::Style;
    using Tone = Line::Tone;
    // A pending delete confirmation outranks any hover, so its prompt stays even when the pointer
    // moves to another button.
    if (state.confirmingDelete) return Line{"CLICK AGAIN TO DELETE", Style::hint, Tone::deleteRed};
    if (state.hovered == Hover::delete_) return Line{"DELETE RECORDING", Style::hint, Tone::deleteRed};
    if (state.hovered == Hover::skip) return Line{"SKIP RENAMING", Style::hint, Tone::warmYellow};
    // The pause hint's wording follows the paused state.
    if (state.hovered == Hover::pause)
        return Line{state.isPaused ? "RESUME RECORDING" : "PAUSE RECORDING", Style::hint, Tone::warmYellow};
    return std::nullopt;
}

RecorderCaption::Content RecorderCaption::contentFor(const State& state, bool recording) {
    using Style = Line::Style;
    using Tone = Line::Tone;
    using Status = AppModel::NamingStatus::Kind;
    // Naming outranks every other case, missing Accessibility permission included.
    if (const auto* naming = state.phase.naming()) {
        if (state.namingStatus.kind == Status::failed) return {Kind::namingFailed, state.namingStatus.message, {}, {}};
        // The call hint shows only while the name is being edited, with no delete pending and
        // nothing hovered. Any hover brings back the clock with its hint.
        if (state.callHint && state.namingStatus.kind == Status::editing && !state.confirmingDelete && !state.hovered)
            return {Kind::callHint, {}, {}, {}};
        return {Kind::namingClock, RecorderWindowView::clock(naming->duration), hoverHint(state), {}};
    }
    // Outside naming, missing permission comes before the recording, notice and start captions.
    if (!state.accessibilityGranted) return {Kind::accessibilityPrompt, {}, {}, {}};
    // Both the caller's flag and the model's phase must say recording.
    if (recording && state.phase.recording()) {
        if (state.alert) {
            // An auto-stop alert carries its deadline; otherwise the still-recording alert's
            // reason becomes the text.
            if (const auto* autoStop = state.alert->autoStop()) return {Kind::autoStop, {}, {}, autoStop->deadline};
            return {Kind::stillRecording, state.alert->stillRecording()->reason, {}, {}};
        }
        std::optional<Line> second;
        // The second line's precedence is the notice, then the pause hover, then PAUSED, then the
        // quiet time once silence reaches the limit.
        if (state.notice)
            second = Line{*state.notice, Style::notice, Tone::orange};
        else if (state.hovered == Hover::pause)
            second = hoverHint(state);
        else if (state.isPaused)
            second = Line{"PAUSED", Style::hint, Tone::warmYellow};
        else if (state.listening && state.silentFor >= state.silenceLimit)
            second = Line{QString("Quiet for %1s").arg(static_cast<long long>(std::trunc(state.silentFor))),
                          Style::quiet, Tone::warmYellow};
        return {Kind::recording, {}, second, {}};
    }
    // When not recording, a notice outranks the starting text.
    if (state.notice) return {Kind::notice, *state.notice, {}, {}};
    if (state.isStarting) return {Kind::starting, {}, {}, {}};
    return {Kind::tapToStart, {}, {}, {}};
}

RecorderCaption::RecorderCaption(AppModel& model, Runtime& runtime, FrameClock& frames, QWidget* parent)
    : QWidget(parent), model_(model), runtime_(runtime), frames_(frames) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

RecorderCaption::~RecorderCaption() = default;

void RecorderCaption::setContent(const Content& content, Theme::Appearance appearance) {
    // Equal content and appearance leave the current widgets alone, so a hover that does not
    // change the content rebuilds nothing. content_ starts empty, so the first call builds.
    if (content_ == content && appearance_ == appearance) return;
    content_ = content;
    appearance_ = appearance;
    // Dropping the only strong owner makes the old caption's pending tick find its weak pointer
    // expired, so it stops.
    elapsedSchedule_.reset();
    // The old caption may be the one whose click brought this change, so it goes once the click is over.
    if (body_) {
        layout()->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    // build parents the new body to this caption.
    body_ = build(content);
    layout()->addWidget(body_);
    body_->show();
}

QColor RecorderCaption::color(Line::Tone tone) const {
    switch (tone) {
    case Line::Tone::warmYellow:
        return Theme::warmYellow.resolved(appearance_);
    case Line::Tone::deleteRed:
        return RecorderWindowView::deleteRed.resolved(appearance_);
    case Line::Tone::orange:
        return Theme::orange.resolved(appearance_);
    }
    // Reached only for a value outside the enumeration, and it gives a default, invalid QColor.
    return {};
}

QWidget* RecorderCaption::build(const Content& content) {
    // Colours are resolved once per build, from the appearance in effect.
    const QColor caption = Theme::caption.resolved(appearance_);
    const QColor warm = Theme::warmYellow.resolved(appearance_);
    switch (content.kind) {
    case Kind::namingFailed: {
        auto* body = new QWidget(this);
        column(body, 0, wideMargin)->addWidget(wrapped(text(content.text, panelFont(12), warm, body)));
        return body;
    }
    case Kind::callHint:
        return buildCallHint();
    case Kind::namingClock: {
        auto* body = new QWidget(this);
        auto* layout = column(body, 3, 0);
        // The clock and its hint are stacked with 3 points between them.
        layout->addWidget(text(content.text, clockFont(), Theme::timer.resolved(appearance_), body));
        if (content.line) {
            const Line& hint = *content.line;
            layout->addWidget(text(hint.text, hintFont(), color(hint.tone), body));
        }
        return body;
    }
    case Kind::accessibilityPrompt:
        return buildAccessibilityPrompt();
    case Kind::recording:
        return buildRecording(content);
    case Kind::autoStop:
    case Kind::stillRecording:
        return buildAlert(content);
    case Kind::notice: {
        auto* body = new QWidget(this);
        column(body, 0, wideMargin)
            ->addWidget(wrapped(text(content.text, panelFont(12), color(Line::Tone::orange), body)));
        return body;
    }
    case Kind::starting:
    case Kind::tapToStart: {
        auto* body = new QWidget(this);
        column(body, 0, 0)
            ->addWidget(text(content.kind == Kind::starting ? "Starting…" : "Tap to start recording", panelFont(15),
                             caption, body));
        return body;
    }
    }
    // A kind outside the switch gets an empty widget, so body_ is never null after a build.
    return new QWidget(this);
}

QWidget* RecorderCaption::buildRecording(const Content& content) {
    auto* body = new QWidget(this);
    auto* layout = column(body, 2, 0);
    // The elapsed label starts empty; tickElapsed fills it at once and keeps it current.
    auto* elapsed = text({}, clockFont(), Theme::timer.resolved(appearance_), body);
    layout->addWidget(elapsed);
    tickElapsed(elapsed, runtime_.now());
    if (!content.line) return body;
    const Line& line = *content.line;
    switch (line.style) {
    case Line::Style::notice: {
        auto* notice = wrapped(text(line.text, panelFont(10), color(line.tone), body));
        // At most two lines.
        notice->setMaximumHeight(2 * notice->fontMetrics().lineSpacing());
        // The extra row adds side margins so the notice wraps inside the caption.
        auto* row = new QWidget(body);
        column(row, 0, noticeMargin)->addWidget(notice);
        layout->addWidget(row);
        break;
    }
    case Line::Style::hint:
        layout->addWidget(text(line.text, hintFont(), color(line.tone), body));
        break;
    case Line::Style::quiet:
        layout->addWidget(text(line.text, panelFont(11), color(line.tone), body));
        break;
    }
    return body;
}

// Redraws every second from when the caption was built, each time for the schedule's own date.
void RecorderCaption::tickElapsed(QLabel* label, Instant at) {
    // The text comes from the wall clock. Each next tick is planned one second after the previous
    // planned instant, not after when it ran, so a late tick does not push later ones back.
    label->setText(RecorderWindowView::clock(model_.elapsed(runtime_.wallNow())));
    // Only a caption's first tick creates the token; later ticks reuse it.
    if (!elapsedSchedule_) elapsedSchedule_ = std::make_shared<int>(0);
    const Instant next = at + seconds(1);
    std::weak_ptr<int> schedule = elapsedSchedule_;
    // The callback holds only a weak pointer. Once setContent resets the token, or the caption is
    // destroyed, lock fails and the chain ends without touching the label or this caption.
    runtime_.schedule(next, runtime_.main(), [this, label, next, schedule] {
        if (schedule.lock()) tickElapsed(label, next);
    });
}

QWidget* RecorderCaption::buildAlert(const Content& content) {
    // Any left click inside the alert dismisses it through the model.
    auto* body = new ClickArea([this] { model_.dismissAlert(); }, this);
    body->setToolTip("Click to keep recording");
    auto* layout = column(body, 3, 0);
    const QColor caption = Theme::caption.resolved(appearance_);
    if (content.kind == Kind::autoStop) {
        // The countdown is centred at its own width, while the texts made by `text` span the
        // column.
        layout->addWidget(new CountdownText(frames_, content.deadline, color(Line::Tone::deleteRed), 16, body), 0,
                          Qt::AlignHCenter);
        layout->addWidget(text("It's been quiet for a while", panelFont(11), caption, body));
    } else {
        auto* wave = new WaveText(frames_, "Still recording?", 15, 2.0, 0.34, 0.045, body);
        wave->setAppearance(appearance_);
        layout->addWidget(wave, 0, Qt::AlignHCenter);
        layout->addWidget(text(content.text, panelFont(11), caption, body));
    }
    return body;
}

QWidget* RecorderCaption::buildCallHint() {
    auto* body = new QWidget(this);
    // The button holds both lines in its own layout, and the labels let clicks through to it, so a
    // click on either line opens the settings.
    auto* button = new PlainButton(body);
    auto* lines = column(button, 2, 0);
    const QColor warm = Theme::warmYellow.resolved(appearance_);
    lines->addWidget(text("A call may have stopped this", panelFont(13, QFont::Medium), warm, button));
    QFont link = panelFont(12);
    link.setUnderline(true);
    lines->addWidget(text("How to prevent it", link, withOpacity(warm, 0.85), button));
    connect(button, &QAbstractButton::clicked, this, [this] {
        // A new UUID on each click makes repeated requests for the same section distinct values.
        model_.settingsScrollRequest.set(AppModel::SettingsScroll{"calls", QUuid::createUuid()});
    });
    // Centred at its natural width, so only the area of the text takes clicks.
    column(body, 0, 0)->addWidget(button, 0, Qt::AlignHCenter);
    return body;
}

QWidget* RecorderCaption::buildAccessibilityPrompt() {
    auto* body = new QWidget(this);
    auto* layout = column(body, 6, wideMargin);
    layout->addWidget(wrapped(text("Tellhaven needs Accessibility access to control Voice Memos.", panelFont(12),
                                   color(Line::Tone::orange), body)));
    auto* allow = new QPushButton("Allow…", body);
    allow->setFont(panelFont(11));
    // No focus, so clicking it does not take the keyboard focus.
    allow->setFocusPolicy(Qt::NoFocus);
    connect(allow, &QPushButton::clicked, this, [this] { model_.requestAccessibility(); });
    layout->addWidget(allow, 0, Qt::AlignHCenter);
    return body;
}

}  // namespace tellhaven
