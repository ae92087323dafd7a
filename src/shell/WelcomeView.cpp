/*
 * Builds the welcome window as a single column: logo, headline, permission rows, update toggle, a
 * heads-up row, privacy and terms lines, and a start button that calls close_. The permission rows
 * are stacks that showPermissions() turns from "Allow…" to "Allowed". It runs when the model's
 * accessibility or microphone flag changes, and when an asynchronous notification read returns.
 * While the view is shown, scheduleRefresh() rereads the notification permission at intervals;
 * showing_ is bumped by each show and hide, so a refresh chain from an earlier showing stops.
 * setAppearance() rebuilds the two link texts in the palette's link colour.
 */
#include "shell/WelcomeView.h"

#include "app/AppModel.h"
#include "app/UpdateController.h"
#include "panels/Glyphs.h"
#include "panels/LogoView.h"
#include "platform/NotificationPermission.h"
#include "platform/Workspace.h"
#include "runtime/Runtime.h"
#include "services/Notifier.h"
#include "shell/LoginSwitch.h"
#include "shell/PreferenceBinding.h"
#include "shell/SettingsForm.h"
#include "shell/SymbolLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tellhaven {

namespace {

const QString termsText = "By using Tellhaven you agree to the Terms of Use.";
const QString termsLink = "Terms of Use";
const QUrl notificationSettings("x-apple.systempreferences:com.apple.Notifications-Settings.extension");

using Draw = void (*)(QPainter&, const QRectF&, const QColor&);

// A permission's symbol, white on a red disc.
class RowIcon final : public QWidget {
public:
    explicit RowIcon(Draw draw) : draw_(draw) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The disc colour is resolved for the light appearance, so the red stays the same in light
        // and dark looks.
        painter.setBrush(Theme::redBottom.resolved(Theme::Appearance::light));
        painter.drawEllipse(rect());
        // The symbol is drawn inside the disc with a 6-point inset on each side: 16 by 16 in the
        // 28-by-28 icon.
        draw_(painter, QRectF(rect()).adjusted(6, 6, -6, -6), Qt::white);
    }

private:
    Draw draw_;
};

// A permission row's rounded, faintly filled card.
class RowCard final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        // Five percent of the text colour tints the card on a light or dark window alike.
        fill.setAlphaF(0.05f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 12, 12);
    }
};

// A row that answers one click anywhere on it; its children let the click through.
class ClickableRow final : public QWidget {
public:
    explicit ClickableRow(std::function<void()> clicked) : clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The click counts only if the left button is released inside the row, so pressing and
        // dragging off the row cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
    }

private:
    std::function<void()> clicked_;
};

template <class Label = QLabel>
Label* wrapping(const QString& text, double scale = 1) {
    auto* label = new Label(text);
    label->setWordWrap(true);
    QFont font = label->font();
    // A scale of 1.5 makes the headline half again the default size.
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

QLabel* callout(const QString& text) { return SettingsForm::helpText(text); }

// "Allow…" while the permission is missing, "Allowed" once it is given.
QStackedWidget* allowStack(const char* name, std::function<void()> allow) {
    auto* stack = new QStackedWidget;
    stack->setObjectName(name);
    auto* button = new QPushButton("Allow…");
    // The stack is the connection's context, so the request is dropped when the stack is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, stack, std::move(allow));
    // Index 0 is the "Allow…" button and index 1 the allowed label; showPermissions() picks
    // between them.
    stack->addWidget(button);
    stack->addWidget(SettingsForm::allowedLabel());
    stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    return stack;
}

QWidget* permissionRow(Draw icon, const QString& title, const QString& detail, QStackedWidget* allow) {
    auto* card = new RowCard;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    // The icon and the allow control stay at the top when the detail text wraps to more lines.
    row->addWidget(new RowIcon(icon), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    texts->addWidget(callout(detail));
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(allow, 0, Qt::AlignTop);
    return card;
}

}  // namespace

WelcomeView::WelcomeView(WelcomeServices services, std::function<void()> close, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), close_(std::move(close)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(0, 6, 0, 0);
    logo_ = new LogoView;
    // Fits the logo's preferred size inside 1000 by 50 keeping its proportions: a 200-by-100 hint
    // becomes 100 by 50.
    logo_->setFixedSize(logo_->sizeHint().scaled(QSize(1000, 50), Qt::KeepAspectRatio));
    logoRow->addStretch(1);
    logoRow->addWidget(logo_);
    logoRow->addStretch(1);
    column->addLayout(logoRow);

    auto* headline = wrapping("Record in Voice Memos without the fuss.", 1.5);
    QFont semibold = headline->font();
    semibold.setWeight(QFont::DemiBold);
    headline->setFont(semibold);
    column->addWidget(headline);
    column->addWidget(wrapping<ToneLabel>("Tellhaven works alongside Apple's Voice Memos. Start and stop recordings "
                                          "from anywhere, name them the moment you stop, and get a nudge if you "
                                          "forget one is still running."));
    // permissionRows() creates the three stacks that showPermissions() below reads, so it must run
    // first.
    column->addWidget(permissionRows());
    column->addWidget(toggles());
    column->addWidget(headsUp());
    column->addWidget(privacyLine());
    column->addWidget(termsLine());
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // start_ is made before showPermissions() runs, as that call sets its text.
    start_ = new QPushButton;
    start_->setObjectName("start");
    start_->setDefault(true);
    start_->setMinimumHeight(32);
    connect(start_, &QPushButton::clicked, this, [this] { close_(); });
    bottom->addWidget(start_);
    column->addLayout(bottom);
    // Return runs the main button wherever the focus is, as a window's default button does.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, start_, &QPushButton::click);
    }

    for (Observed<bool>* flag : {&s_.model.accessibilityGranted, &s_.model.microphoneGranted})
        observations_.push_back(flag->observe([this] { showPermissions(); }));
    // The first call sets the rows and the button text from the current flags, before any change
    // is observed.
    showPermissions();
}

QWidget* WelcomeView::permissionRows() {
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    accessibility_ = allowStack("accessibility", [this] { s_.model.requestAccessibility(); });
    microphone_ = allowStack("microphone", [this] { s_.model.requestMicrophone(); });
    notifications_ = allowStack("notifications", [this] { allowNotifications(); });
    column->addWidget(permissionRow(Glyphs::hand, "Accessibility",
                                    "Lets Tellhaven press Voice Memos' buttons, the way you would.", accessibility_));
    column->addWidget(permissionRow(Glyphs::microphone, "Microphone",
                                    "Draws the waveform and notices when the room goes quiet. Audio is never stored "
                                    "or sent anywhere.",
                                    microphone_));
    column->addWidget(permissionRow(Glyphs::bell, "Notifications (optional)", "For “Still recording?” reminders.",
                                    notifications_));
    return rows;
}

QWidget* WelcomeView::toggles() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new LoginSwitch);
    auto* checks = new QCheckBox("Check for updates automatically");
    checks->setObjectName("updateChecks");
    auto* binding = new PreferenceBinding(s_.preferences, this);
    // Binds the box to the updateChecks preference with off as its default, and a callback that
    // switches the update controller's automatic checks.
    binding->toggle(checks, "updateChecks", false, [this](bool on) { s_.updates.setAutomaticChecks(on); });
    column->addWidget(checks);
    column->addWidget(callout("Off unless you turn it on. Tellhaven sends nothing to the internet until then."));
    return box;
}

QWidget* WelcomeView::headsUp() {
    auto* row = new ClickableRow([this] {
        // A fresh UUID makes each request unequal to the one before, even when the section is the
        // same.
        s_.model.settingsScrollRequest.set(AppModel::SettingsScroll{"calls", QUuid::createUuid()});
        s_.showSettings();
    });
    row->setObjectName("headsUp");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* phone = new SymbolLabel(SymbolLabel::phone, Theme::warmYellow);
    layout->addWidget(phone, 0, Qt::AlignTop);
    auto* text = callout({});
    // Rich text, because setAppearance() gives the link phrase a colour and an underline.
    text->setTextFormat(Qt::RichText);
    headsUpText_ = text;
    layout->addWidget(text, 1);
    for (QWidget* child : {static_cast<QWidget*>(phone), static_cast<QWidget*>(text)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

QWidget* WelcomeView::privacyLine() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* text = callout("Your audio and recording names stay on your Mac. Tellhaven never records or sends them, "
                         "and only saves transcripts if you turn that on.");
    layout->addWidget(new SymbolLabel(SymbolLabel::lock, std::nullopt), 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

QWidget* WelcomeView::termsLine() {
    terms_ = callout(termsText);
    terms_->setObjectName("terms");
    // The terms become a link only when an address is set and the text contains the linked phrase;
    // linkedTerms() relies on both.
    if (!s_.terms || !termsText.contains(termsLink)) {
        terms_->setTextFormat(Qt::PlainText);
        return terms_;
    }
    terms_->setTextFormat(Qt::RichText);
    terms_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Any link in the label opens the terms address, whatever the href says.
    connect(terms_, &QLabel::linkActivated, this, [this] { s_.workspace.openURL(*s_.terms); });
    return terms_;
}

// The first "Terms of Use" links to the terms, in the accent colour of the look.
QString WelcomeView::linkedTerms(const QColor& accent) const {
    // For example, the phrase begins after "By using Tellhaven you agree to the ", and mid(at +
    // 12) leaves the final ".", because the phrase is 12 characters long.
    const qsizetype at = termsText.indexOf(termsLink);
    return termsText.left(at).toHtmlEscaped() + "<a style=\"color:" + accent.name() + "\" href=\"" +
           s_.terms->toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" + termsLink.toHtmlEscaped() + "</a>" +
           termsText.mid(at + termsLink.size()).toHtmlEscaped();
}

void WelcomeView::setAppearance(Theme::Appearance appearance) {
    logo_->setAppearance(appearance);
    // The window's look has just changed: the accent of the two links is taken from it.
    const QColor accent = palette().color(QPalette::Link);
    headsUpText_->setText(QString("Heads-up: an incoming FaceTime or iPhone call stops the recording in Voice Memos. "
                                  "<span style=\"color:%1; text-decoration:underline\">How to prevent it</span>")
                              .arg(accent.name()));
    // The rich-text format is set only in termsLine()'s linked branch, so s_.terms is present when
    // linkedTerms() reads it.
    if (terms_->textFormat() == Qt::RichText) terms_->setText(linkedTerms(accent));
}

void WelcomeView::allowNotifications() {
    s_.notifier.requestAuthorizationIfNeeded();
    // Opening the system's notification settings lets a permission once refused be given there.
    s_.workspace.openURL(notificationSettings);
}

void WelcomeView::showPermissions() {
    const bool accessibility = s_.model.accessibilityGranted(), microphone = s_.model.microphoneGranted();
    accessibility_->setCurrentIndex(accessibility ? 1 : 0);
    microphone_->setCurrentIndex(microphone ? 1 : 0);
    notifications_->setCurrentIndex(notificationsAllowed_ ? 1 : 0);
    // The button says "Get Started" only with both accessibility and the microphone granted;
    // notifications are optional and do not count.
    start_->setText(accessibility && microphone ? "Get Started" : "Skip for Now");
}

void WelcomeView::checkNotifications() {
    // The answer may come after the view is gone; the QPointer turns that case into a no-op.
    s_.notificationPermission.read([self = QPointer(this)](bool allowed) {
        if (!self) return;
        self->notificationsAllowed_ = allowed;
        self->showPermissions();
    });
}

void WelcomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The new count ends any refresh chain from an earlier showing, and the chain started below
    // carries this one.
    ++showing_;
    checkNotifications();
    scheduleRefresh();
}

void WelcomeView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Bumping on hide stops the running chain at its next firing, since its count no longer
    // matches.
    ++showing_;
}

void WelcomeView::scheduleRefresh() {
    s_.runtime.schedule(s_.runtime.now() + refreshInterval, s_.runtime.main(),
                        [self = QPointer(this), showing = showing_] {
                            if (!self || self->showing_ != showing) return;
                            self->checkNotifications();
                            // Each firing schedules the next, so the permission is reread at
                            // intervals until the view goes or its showing ends.
                            self->scheduleRefresh();
                        });
}

}  // namespace tellhaven
