/*
 * Builds the updater's single dialog window, and every show call passes through present(), which
 * replaces the texts and the set of buttons and brings the window forward. A download offer stores
 * its callback in onDownload_; the Download button takes it out and runs it, and any non-download
 * screen drops it. This way, only the release named in the window on screen can be downloaded, and
 * at most once.
 */
#include "shell/UpdateWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tellhaven {

UpdateWindow::UpdateWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog),
      headline_(new QLabel(this)),
      detail_(new QLabel(this)),
      notes_(new QPlainTextEdit(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      later_(new QPushButton(QStringLiteral("Later"), this)),
      download_(new QPushButton(QStringLiteral("Download…"), this)) {
    setWindowTitle(QStringLiteral("Software Update"));
    setMinimumWidth(380);
    headline_->setObjectName(QStringLiteral("headline"));
    QFont bold = headline_->font();
    bold.setBold(true);
    headline_->setFont(bold);
    detail_->setObjectName(QStringLiteral("detail"));
    // Texts from the network are shown as they are, never as markup.
    for (QLabel* label : {headline_, detail_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setReadOnly(true);
    // Keeps room for the release notes even when they are short.
    notes_->setMinimumHeight(140);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // All three buttons are added once; present() decides which of them are visible.
    for (QPushButton* button : {later_, download_, ok_}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headline_);
    layout->addWidget(detail_);
    layout->addWidget(notes_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(later_, &QPushButton::clicked, this, &QWidget::close);
    connect(download_, &QPushButton::clicked, this, [this] {
        close();
        // The callback is taken out before it runs, so a second click finds nothing and cannot
        // start a second download.
        if (auto download = std::exchange(onDownload_, nullptr)) download();
    });
}

void UpdateWindow::present(const QString& headline, const QString& detail, const QString& notes, Choices choices) {
    headline_->setText(headline);
    detail_->setText(detail);
    // An empty detail or notes hides its widget, so no blank gap remains; adjustSize below then
    // fits the window to what stays visible.
    detail_->setVisible(!detail.isEmpty());
    notes_->setPlainText(notes);
    notes_->setVisible(!notes.isEmpty());
    // Close screens show OK alone, download screens show Later and Download, and the checking
    // screen shows no button.
    ok_->setVisible(choices == Choices::close);
    later_->setVisible(choices == Choices::download);
    download_->setVisible(choices == Choices::download);
    ok_->setDefault(choices == Choices::close);
    download_->setDefault(choices == Choices::download);
    // Only the window that offers it can start a download.
    if (choices != Choices::download) onDownload_ = nullptr;
    adjustSize();
    show();
    // Showing alone may leave an already open window behind others; raising and activating bring
    // it forward on each call.
    raise();
    activateWindow();
}

void UpdateWindow::showChecking() { present(QStringLiteral("Checking for updates…"), {}, {}, Choices::none); }

void UpdateWindow::showUpToDate() { present(QStringLiteral("You're up to date."), {}, {}, Choices::close); }

void UpdateWindow::showCheckFailed(const QString& why) {
    present(QStringLiteral("Couldn't check for updates."), why, {}, Choices::close);
}

void UpdateWindow::showUpdateFound(const UpdateRelease& release, const QVersionNumber& current,
                                   std::function<void()> download) {
    // Stored before present(), which keeps it only because the choice is download.
    onDownload_ = std::move(download);
    // For example, release 1.3 with 1.2 installed reads "Tellhaven 1.3 is available. You have
    // 1.2."
    present(QStringLiteral("Tellhaven %1 is available. You have %2.").arg(release.version.toString(), current.toString()),
            {}, release.notes, Choices::download);
}

void UpdateWindow::showDownloadFailed(const UpdateRelease& release, const QString& why) {
    present(QStringLiteral("Couldn't download Tellhaven %1.").arg(release.version.toString()), why, {}, Choices::close);
}

}  // namespace tellhaven
