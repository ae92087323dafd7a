#pragma once

#include "platform/standin/StandInRecorder.h"
#include "runtime/Observed.h"

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

namespace tellhaven {

// The stand-in recorder's own window: what it shows and its controls, so that a user can watch
// Tellhaven operate it and act on it too. Shown while the recorder's window is open.
class StandInWindow final : public QWidget {
    Q_OBJECT
public:
    explicit StandInWindow(StandInRecorder& recorder, QWidget* parent = nullptr);
    ~StandInWindow() override;

    // A button under the recorder's own, for what happens around the recorder.
    void addButton(const QString& title, std::function<void()> onClick);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshTitle(std::optional<std::uint64_t> shown);
    void refreshRows();
    void commitTitle();

    StandInRecorder& recorder_;
    QLabel* state_;
    QLineEdit* title_;
    QListWidget* rows_;
    QPushButton* record_;
    QPushButton* done_;
    QPushButton* pauseResume_;
    QPushButton* delete_;
    QPushButton* transcription_;
    QPlainTextEdit* transcript_;

    std::map<std::uint64_t, QListWidgetItem*> items_;  // by serial
    std::optional<std::uint64_t> rowsVersion_;
    // The recording whose title the field holds.
    std::optional<std::uint64_t> titleSerial_;
    // Shown, and not yet mapped by the window manager.
    bool mapPending_ = false;
    // Changes that come while a refresh waits are shown by that one.
    std::atomic<bool> refreshQueued_{false};
    Subscription subscription_;
};

}  // namespace tellhaven
