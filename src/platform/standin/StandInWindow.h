#pragma once

#include "platform/standin/StandInRecorder.h"
#include "runtime/Observed.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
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

private:
    void refresh();

    StandInRecorder& recorder_;
    QLabel* state_;
    QLabel* title_;
    QListWidget* rows_;
    QPushButton* record_;
    QPushButton* done_;
    QPushButton* pauseResume_;
    QPushButton* delete_;
    Subscription subscription_;
};

}  // namespace tellhaven
