/*
 * Hosts the three settings forms in a tab widget and turns each settings scroll request into a tab
 * choice. Each tab's icon is drawn from a glyph function in the window text colour, at one and two
 * pixels a point, and is drawn again when the palette changes. The view only selects the tab; the
 * form inside it does the scrolling and clearing.
 */
#include "shell/SettingsView.h"

#include "app/AppModel.h"
#include "shell/GeneralSettings.h"
#include "shell/PromptSettings.h"
#include "shell/RecordingSettings.h"
#include "panels/Glyphs.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tellhaven {

namespace {

using Draw = void (*)(QPainter&, const QRectF&, const QColor&);
// Symbols in the order of the tabs.
constexpr Draw symbols[] = {Glyphs::gear, Glyphs::recordCircle, Glyphs::bellBadge};
// Points per side of a tab icon, also set as the tab bar's icon size.
constexpr int symbolSide = 16;

QIcon symbolIcon(Draw draw, const QColor& color) {
    QIcon icon;
    // Sharp on a screen of two pixels a point as well as one.
    for (int scale : {1, 2}) {
        // Pixels grow with scale while the device pixel ratio keeps the logical size at 16, so
        // drawing in 0..16 coordinates fills either pixmap.
        QPixmap pixmap(symbolSide * scale, symbolSide * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        draw(painter, QRectF(0, 0, symbolSide, symbolSide), color);
        // The painter is ended before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

SettingsView::SettingsView(SettingsServices services, QWidget* parent)
    : QWidget(parent), model_(services.model), tabs_(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    auto* general = new GeneralSettings(services);
    general->setObjectName("general");
    tabs_->addTab(general, "General");
    auto* recording = new RecordingSettings(services);
    recording->setObjectName("recording");
    tabs_->addTab(recording, "Recording");
    auto* prompts = new PromptSettings(services);
    prompts->setObjectName("prompts");
    tabs_->addTab(prompts, "Prompts");
    tabs_->setIconSize(QSize(symbolSide, symbolSide));
    // Called after all three tabs exist: drawSymbols indexes `symbols` by tab position, and the
    // array holds exactly three entries, so tabs and symbols must stay in step.
    drawSymbols();
    setFixedSize(480, 600);
    // After the tabs' own observers: a tab that shows already serves the request itself.
    requestObservation_ = model_.settingsScrollRequest.observe([this] { selectForRequest(); });
    // A request already pending when the view is built selects its tab at once.
    selectForRequest();
}

// The object name set on each form in the constructor.
QString SettingsView::tab() const { return tabs_->currentWidget()->objectName(); }

void SettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons' colour is baked into their pixmaps, so a new palette needs new ones.
    if (event->type() == QEvent::PaletteChange) drawSymbols();
}

void SettingsView::drawSymbols() {
    const QColor color = palette().color(QPalette::WindowText);
    for (int index = 0; index < tabs_->count(); ++index) tabs_->setTabIcon(index, symbolIcon(symbols[index], color));
}

void SettingsView::selectForRequest() {
    const auto& request = model_.settingsScrollRequest();
    if (!request) return;
    // Index 2 is Prompts and index 0 is General, by the order the tabs were added.
    tabs_->setCurrentIndex(request->target == "calls" ? 2 : 0);
}

}  // namespace tellhaven
