#include "platform/standin/StandInWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWindow>

#include <set>

namespace tellhaven {

namespace {

// Rows take the list's width rather than their text's, so that a long title is elided instead of
// widening the list.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // A width of zero keeps the hint from asking for the text's width; the height still comes
        // from the base delegate.
        return {0, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

}  // namespace

StandInWindow::StandInWindow(StandInRecorder& recorder, QWidget* parent)
    : QWidget(parent),
      recorder_(recorder),
      state_(new QLabel(this)),
      title_(new QLineEdit(this)),
      rows_(new QListWidget(this)),
      record_(new QPushButton("Record", this)),
      done_(new QPushButton("Done", this)),
      pauseResume_(new QPushButton("Pause", this)),
      delete_(new QPushButton("Delete", this)),
      transcription_(new QPushButton("Transcription", this)),
      transcript_(new QPlainTextEdit(this)) {
    setWindowTitle(StandInRecorder::localizedName);
    // Tellhaven drives it from behind; showing it must not take the keyboard from the user.
    setAttribute(Qt::WA_ShowWithoutActivating);
    state_->setObjectName("state");
    title_->setObjectName("title");
    title_->setPlaceholderText("—");
    rows_->setObjectName("rows");
    rows_->setItemDelegate(new RowDelegate(rows_));
    // Uniform sizes let the list skip measuring each row, and with no horizontal scroll bar a long
    // row is elided at the list's width.
    rows_->setUniformItemSizes(true);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    record_->setObjectName("record");
    done_->setObjectName("done");
    pauseResume_->setObjectName("pauseResume");
    delete_->setObjectName("delete");
    transcription_->setObjectName("transcription");
    transcription_->setCheckable(true);
    transcript_->setObjectName("transcript");
    transcript_->setReadOnly(true);
    transcript_->setMaximumHeight(120);

    auto* buttons = new QHBoxLayout;
    for (auto* button : {record_, done_, pauseResume_, delete_, transcription_}) buttons->addWidget(button);
    auto* titleLine = new QFormLayout;
    titleLine->addRow("Title:", title_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(state_);
    layout->addLayout(titleLine);
    layout->addWidget(rows_);
    layout->addWidget(transcript_);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(record_, &QPushButton::clicked, this, [this] { recorder_.record(); });
    connect(done_, &QPushButton::clicked, this, [this] { recorder_.done(); });
    // Chooses by the recorder's state at the time of the click, not by the button's text.
    connect(pauseResume_, &QPushButton::clicked, this, [this] {
        if (recorder_.state() == StandInRecorder::State::paused)
            recorder_.resume();
        else
            recorder_.pause();
    });
    connect(delete_, &QPushButton::clicked, this, [this] { recorder_.deleteShown(); });
    connect(transcription_, &QPushButton::clicked, this, [this] { recorder_.toggleTranscript(); });
    // itemClicked fires on user clicks only, so refresh setting the current item does not call
    // select back.
    connect(rows_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { recorder_.select(item->data(Qt::UserRole).toULongLong()); });
    connect(title_, &QLineEdit::returnPressed, this, [this] { commitTitle(); });

    // Changes come from the automation thread too; the widgets are touched only on their own.
    subscription_ = recorder_.onChange([this] {
        // exchange returns the old flag, so only the first change after a refresh queues one.
        // refresh clears the flag first, so a change during it queues the next. Qt drops the
        // queued call if the window is gone.
        if (!refreshQueued_.exchange(true))
            QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    });
    refresh();
}

// Resetting the subscription in the body drops it before any member is destroyed.
StandInWindow::~StandInWindow() { subscription_.reset(); }

void StandInWindow::refresh() {
    refreshQueued_ = false;
    using State = StandInRecorder::State;
    const State state = recorder_.state();
    const auto shown = recorder_.shownSerial();

    // Indexed by the State's numeric value.
    static const QString stateNames[] = {"Idle", "Recording", "Paused"};
    state_->setText(stateNames[static_cast<int>(state)]);
    refreshTitle(shown);
    refreshRows();
    // Set after refreshRows so that a newly listed shown recording already has an item. nullptr
    // clears the current row.
    auto current = shown ? items_.find(*shown) : items_.end();
    rows_->setCurrentItem(current != items_.end() ? current->second : nullptr);

    record_->setEnabled(state == State::idle);
    done_->setEnabled(state != State::idle);
    pauseResume_->setEnabled(state != State::idle);
    pauseResume_->setText(state == State::paused ? "Resume" : "Pause");
    // Delete and transcription need an idle recorder and a shown recording.
    delete_->setEnabled(state == State::idle && shown.has_value());
    transcription_->setEnabled(state == State::idle && shown.has_value());
    const auto pane = recorder_.transcriptPane();
    transcription_->setChecked(pane.has_value());
    transcript_->setVisible(pane.has_value());
    // The text is replaced only when it differs, so an unchanged pane keeps its scroll position.
    if (pane && transcript_->toPlainText() != *pane) transcript_->setPlainText(*pane);

    const bool open = recorder_.windowCount() > 0;
    // The filter goes on the native window only when it turns visible, with mapPending_ set, so
    // that eventFilter sees the first expose after mapping.
    if (open != isVisible()) {
        setVisible(open);
        mapPending_ = open;
        if (open) windowHandle()->installEventFilter(this);
    }
    // When the recorder counts as frontmost but the window is minimized or inactive, the window is
    // restored and brought forward.
    if (open && recorder_.isFrontmost() && (isMinimized() || !isActiveWindow())) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    }
}

// What the user is typing stays until Return, unless another recording is shown meanwhile.
void StandInWindow::refreshTitle(std::optional<std::uint64_t> shown) {
    const auto field = recorder_.titleFieldValue();
    // Typing is kept only while the field is modified, focused and still holds the same recording.
    // When B is shown in place of A, A's unsaved text is replaced.
    const bool userTyping = title_->isModified() && title_->hasFocus() && titleSerial_ == shown;
    titleSerial_ = shown;
    title_->setEnabled(field.has_value());
    // With no field value the field is disabled and emptied.
    if (!userTyping && title_->text() != field.value_or(QString())) title_->setText(field.value_or(QString()));
}

void StandInWindow::commitTitle() {
    // Clearing the flag first lets the refresh after retitle show the recorder's title. The title
    // goes to the recording shown when Return is pressed.
    title_->setModified(false);
    if (auto serial = recorder_.shownSerial()) recorder_.retitle(*serial, title_->text());
}

// Only the rows that changed are touched, so that a list of a thousand stays cheap to follow.
void StandInWindow::refreshRows() {
    const auto version = recorder_.rowsVersion();
    // Skips all work when the recorder's rows version is unchanged.
    if (rowsVersion_ == version) return;
    rowsVersion_ = version;
    const auto rows = recorder_.rows();

    // Blocks the list's signals while items are deleted, taken and inserted.
    const QSignalBlocker blocker(rows_);
    std::set<std::uint64_t> listed;
    for (const auto& row : rows) listed.insert(row.serial);
    for (auto it = items_.begin(); it != items_.end();) {
        if (listed.count(it->first)) {
            ++it;
        } else {
            // Deleting a QListWidgetItem also removes it from its list.
            delete it->second;
            it = items_.erase(it);
        }
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& row = rows[i];
        auto [it, added] = items_.try_emplace(row.serial, nullptr);
        if (added) {
            it->second = new QListWidgetItem(row.description);
            it->second->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.serial));
        } else if (it->second->text() != row.description) {
            it->second->setText(row.description);
        }
        // Only out-of-place items move. Inserting X before [A, B] takes one insertItem at 0, after
        // which A and B already sit at positions 1 and 2.
        if (rows_->item(i) == it->second) continue;
        if (!added) rows_->takeItem(rows_->row(it->second));
        rows_->insertItem(i, it->second);
    }
}

// Closing it closes the recorder's window; the recorder keeps running without one.
void StandInWindow::closeEvent(QCloseEvent* event) {
    recorder_.closeWindow();
    event->accept();
}

// A minimized recorder is not in front, whatever the desktop says about its focus; bringing it
// forward again restores it.
void StandInWindow::changeEvent(QEvent* event) {
    // Frontmost only when active and not minimized. A minimize also clears it, since it may come
    // without an activation change.
    if (event->type() == QEvent::ActivationChange) recorder_.setFrontmost(isActiveWindow() && !isMinimized());
    if (event->type() == QEvent::WindowStateChange && isMinimized()) recorder_.setFrontmost(false);
    QWidget::changeEvent(event);
}

// Opened in the background, it stays behind the windows in front. The window manager puts a window
// it maps on top, undoing any restack asked for before, so it goes behind once mapped.
bool StandInWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && mapPending_ && windowHandle()->isExposed()) {
        mapPending_ = false;
        // Lowered only when the recorder is not frontmost. The base filter returns false, so the
        // expose still reaches the window.
        if (!recorder_.isFrontmost()) lower();
    }
    return QWidget::eventFilter(watched, event);
}

void StandInWindow::addButton(const QString& title, std::function<void()> onClick) {
    auto* button = new QPushButton(title, this);
    // The object name is the title, and the button joins the window's vertical layout below the
    // recorder's row of buttons.
    button->setObjectName(title);
    connect(button, &QPushButton::clicked, this, std::move(onClick));
    static_cast<QVBoxLayout*>(layout())->addWidget(button);
}

}  // namespace tellhaven
