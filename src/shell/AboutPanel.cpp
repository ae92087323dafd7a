/*
 * Builds the About window the first time it is shown and keeps it for every later showing. The
 * credits are centred HTML paragraphs built from fixed plain strings, each escaped before it is
 * wrapped. When a tip page exists, a last paragraph carries the only link, which is opened through
 * the workspace when activated. The version line reads the application version and build from the
 * system info, with "?" for either one that is missing.
 */
#include "shell/AboutPanel.h"

#include "panels/LogoView.h"
#include "panels/PanelFont.h"
#include "platform/SystemInfo.h"
#include "platform/Workspace.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace tellhaven {

namespace {

// The window's width stays fixed, so the word-wrapped credits break at a known line length while
// the height follows the layout.
constexpr int windowWidth = 320;
// The size handed to panelFont for the credits text.
constexpr double creditsSize = 10.5;
// Bottom margin of each paragraph in pixels, applied through paragraph().
constexpr int paragraphSpacing = 6;

const char* const ourNote =
    "Tellhaven works alongside Apple's Voice Memos. It is not affiliated with or endorsed by Apple Inc.";
const char* const trademarks =
    "Voice Memos, FaceTime and Mac are trademarks of Apple Inc., registered in the U.S. and other countries. "
    "Other product names mentioned here may be trademarks of their respective owners.";
const char* const privacy =
    "Privacy: Your audio and recording names never leave your Mac. Tellhaven doesn't record them, and saves "
    "transcripts only if you turn that on. The mic level only draws the waveform.";

// The top margin is zero and the bottom margin is paragraphSpacing, so the gaps fall below each
// paragraph. The html argument is inserted as given, so callers must escape plain text themselves.
QString paragraph(const QString& html) {
    return QStringLiteral("<p align=\"center\" style=\"margin-top:0; margin-bottom:%1px\">%2</p>")
        .arg(paragraphSpacing)
        .arg(html);
}

// HTML-escapes the fixed text so that characters such as & or < show literally and never become
// markup.
QString text(const char* plain) { return QString::fromUtf8(plain).toHtmlEscaped(); }

}  // namespace

AboutPanel::AboutPanel(Workspace& workspace, SystemInfo& system, std::optional<QUrl> tip)
    : workspace_(workspace), system_(system), tip_(std::move(tip)) {}

AboutPanel::~AboutPanel() = default;

// Depends only on `tip`. The order is the note, the trademarks, privacy, and then the tip
// paragraph only when a URL is present.
QString AboutPanel::credits(const std::optional<QUrl>& tip) {
    QString html = paragraph(text(ourNote)) + paragraph(text(trademarks)) + paragraph(text(privacy));
    // The URL is fully encoded and then HTML-escaped, so it cannot break out of the quoted href
    // attribute; the label's parser undoes the escaping.
    if (tip) {
        // The link takes the link colour of the palette; the text around it stays as the rest.
        html += paragraph(text("Tellhaven is free. If it saves you time, ") + QStringLiteral("<a href=\"") +
                          tip->toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">leave a tip</a>."));
    }
    return html;
}

void AboutPanel::show() {
    // The window is built once and kept, and raising and activating brings it to the front even
    // when it is already open behind others.
    if (!window_) build();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AboutPanel::build() {
    // The window has no parent, so it is a top-level dialog whose lifetime belongs to the
    // unique_ptr rather than to a parent widget.
    window_ = std::make_unique<QWidget>(nullptr, Qt::Dialog);
    window_->setWindowTitle(QStringLiteral("About Tellhaven"));
    window_->setFixedWidth(windowWidth);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);

    auto* logo = new LogoView(window_.get());
    logo->setAppearance(Theme::systemAppearance());
    // Pinning the height at the size hint keeps the layout from stretching the logo.
    logo->setFixedHeight(logo->sizeHint().height());
    layout->addWidget(logo);

    auto* version = new QLabel(QStringLiteral("Version %1 (%2)")
                                   .arg(system_.applicationVersion().value_or(QStringLiteral("?")),
                                        system_.applicationBuild().value_or(QStringLiteral("?"))),
                               window_.get());
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);

    auto* credits = new QLabel(window_.get());
    credits->setObjectName(QStringLiteral("credits"));
    credits->setTextFormat(Qt::RichText);
    credits->setText(AboutPanel::credits(tip_));
    credits->setWordWrap(true);
    credits->setFont(panelFont(creditsSize));
    // The secondary text colour: the window's text colour, half strength.
    QPalette palette = credits->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    // The alpha applies to the copy taken from the label's palette, so only this label's text is
    // dimmed.
    secondary.setAlphaF(0.5f);
    palette.setColor(QPalette::WindowText, secondary);
    credits->setPalette(palette);
    credits->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The window is the connection's context, so the connection ends with it. The href text is
    // parsed in strict mode before the workspace opens it.
    QObject::connect(credits, &QLabel::linkActivated, window_.get(),
                     [this](const QString& link) { workspace_.openURL(QUrl(link, QUrl::StrictMode)); });
    layout->addWidget(credits);
}

}  // namespace tellhaven
