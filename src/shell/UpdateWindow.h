#pragma once

#include "shell/UpdateUserDriver.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tellhaven {

// The updater's one window: what the check came to, and for a newer release its notes and the
// choice to download it.
class UpdateWindow final : public QWidget, public UpdateUserDriver {
    Q_OBJECT
public:
    explicit UpdateWindow(QWidget* parent = nullptr);

    void showChecking() override;
    void showUpToDate() override;
    void showCheckFailed(const QString& why) override;
    void showUpdateFound(const UpdateRelease& release, const QVersionNumber& current,
                         std::function<void()> download) override;
    void showDownloadFailed(const UpdateRelease& release, const QString& why) override;

private:
    // What the user can do: wait, close the window, or download a release or leave it for later.
    enum class Choices { none, close, download };
    // Shows `headline`, `detail` and `notes` when they are not empty, and the buttons of `choices`.
    void present(const QString& headline, const QString& detail, const QString& notes, Choices choices);

    QLabel* headline_;
    QLabel* detail_;
    QPlainTextEdit* notes_;
    QPushButton* ok_;
    QPushButton* later_;
    QPushButton* download_;
    std::function<void()> onDownload_;
};

}  // namespace tellhaven
