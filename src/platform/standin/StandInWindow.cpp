#include "platform/standin/StandInWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tellhaven {

StandInWindow::StandInWindow(StandInRecorder& recorder, QWidget* parent)
    : QWidget(parent),
      recorder_(recorder),
      state_(new QLabel(this)),
      title_(new QLabel(this)),
      rows_(new QListWidget(this)),
      record_(new QPushButton("Record", this)),
      done_(new QPushButton("Done", this)),
      pauseResume_(new QPushButton("Pause", this)),
      delete_(new QPushButton("Delete", this)) {
    setWindowTitle(StandInRecorder::localizedName);
    // Tellhaven drives it from behind; showing it must not take the keyboard from the user.
    setAttribute(Qt::WA_ShowWithoutActivating);
    state_->setObjectName("state");
    title_->setObjectName("title");
    rows_->setObjectName("rows");
    record_->setObjectName("record");
    done_->setObjectName("done");
    pauseResume_->setObjectName("pauseResume");
    delete_->setObjectName("delete");

    auto* buttons = new QHBoxLayout;
    for (auto* button : {record_, done_, pauseResume_, delete_}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(state_);
    layout->addWidget(title_);
    layout->addWidget(rows_);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(record_, &QPushButton::clicked, this, [this] { recorder_.record(); });
    connect(done_, &QPushButton::clicked, this, [this] { recorder_.done(); });
    connect(pauseResume_, &QPushButton::clicked, this, [this] {
        if (recorder_.state() == StandInRecorder::State::paused)
            recorder_.resume();
        else
            recorder_.pause();
    });
    connect(delete_, &QPushButton::clicked, this, [this] { recorder_.deleteShown(); });
    connect(rows_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { recorder_.select(item->data(Qt::UserRole).toULongLong()); });

    // Changes come from the automation thread too; the widgets are touched only on their own.
    subscription_ = recorder_.onChange(
        [this] { QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection); });
    refresh();
}

StandInWindow::~StandInWindow() { subscription_.reset(); }

void StandInWindow::refresh() {
    using State = StandInRecorder::State;
    const State state = recorder_.state();
    const auto field = recorder_.titleFieldValue();
    const auto shown = recorder_.shownSerial();

    static const QString stateNames[] = {"Idle", "Recording", "Paused"};
    state_->setText(stateNames[static_cast<int>(state)]);
    title_->setText("Title: " + field.value_or("—"));

    const QSignalBlocker blocker(rows_);
    rows_->clear();
    for (const auto& row : recorder_.rows()) {
        auto* item = new QListWidgetItem(row.description, rows_);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.serial));
        if (shown == row.serial) rows_->setCurrentItem(item);
    }

    record_->setEnabled(state == State::idle);
    done_->setEnabled(state != State::idle);
    pauseResume_->setEnabled(state != State::idle);
    pauseResume_->setText(state == State::paused ? "Resume" : "Pause");
    delete_->setEnabled(state == State::idle && shown.has_value());

    const bool open = recorder_.windowCount() > 0;
    if (open != isVisible()) setVisible(open);
    if (open && recorder_.isFrontmost() && !isActiveWindow()) {
        raise();
        activateWindow();
    }
}

// Closing it closes the recorder's window; the recorder keeps running without one.
void StandInWindow::closeEvent(QCloseEvent* event) {
    recorder_.closeWindow();
    event->accept();
}

void StandInWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) recorder_.setFrontmost(isActiveWindow());
    QWidget::changeEvent(event);
}

void StandInWindow::addButton(const QString& title, std::function<void()> onClick) {
    auto* button = new QPushButton(title, this);
    button->setObjectName(title);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    static_cast<QVBoxLayout*>(layout())->addWidget(button);
}

}  // namespace tellhaven
