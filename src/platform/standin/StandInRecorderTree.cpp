/*
 * Builds the recorder's accessibility tree from its state and answers attribute reads, selection
 * writes and presses against it. tree() rebuilds a Tree when generation_ changes or when the
 * record button's visibility flips. Each Tree puts the window generation in the high 32 bits of
 * its ids, so elements from an older window no longer resolve. Row nodes are made on lookup. The
 * list's children, its selection and the elapsed time are read from the state at each request
 * rather than stored. Writes and presses run inside change through onNode.
 */
#include "platform/standin/StandInRecorder.h"

#include <algorithm>

namespace tellhaven {

namespace {

// The window's elements; rows are numbered from 256 up.
enum Part : std::uint64_t {
    window = 2,
    toolbar,
    sidebarToggle,
    toolbarActions,
    deleteButton,
    transcriptionButton,
    split,
    sidebar,
    searchField,
    listScroll,
    list,
    recordBar,
    recordButton,
    detail,
    header,
    titleField,
    dateLabel,
    waveform,
    waveformTrack,
    elapsedLabel,
    controls,
    playButton,
    pauseButton,
    resumeButton,
    doneButton,
    transcriptScroll,
    transcriptView,
};

// Tells perform what a press does. none makes AXPress unsupported, while inert accepts the press
// and does nothing.
enum class Control { none, inert, record, done, pause, resume, remove, transcription, titleField, row };

// Values read from the state when asked: the running time moves without a change, and the list's
// rows would cost a pass over every recording at each making of the tree.
enum class Live { none, elapsed, list };

using Attributes = std::map<QString, AXValue>;

}  // namespace

struct StandInRecorder::TreeNode {
    Attributes attributes;
    // Full ids of the children, in the order add was called.
    std::vector<std::uint64_t> children;
    Control control = Control::none;
    Live live = Live::none;
    std::uint64_t serial = 0;  // of a row
};

// The accessibility tree as the recorder's state shows it between two changes.
class StandInRecorder::Tree {
public:
    using Node = TreeNode;

    Tree(const StandInRecorder& owner)
        : owner_(owner), pid_(owner.pid_), windowGeneration_(owner.windowGeneration_) {}

    std::uint64_t id(std::uint64_t local) const {
        // With window generation 3, list (local 12) becomes 3 << 32 | 12. applicationId alone
        // keeps its plain number, so the application element stays valid across windows.
        return local == applicationId ? local : windowGeneration_ << 32 | local;
    }
    AXValue element(std::uint64_t local) const { return AXElement{pid_, id(local)}; }

    void add(std::uint64_t parent, std::uint64_t local, Attributes attributes, Control control = Control::none,
             Live live = Live::none) {
        // The child is appended to the parent's list, and any node already at that id is replaced.
        // The parent is created empty if it was not added before.
        nodes_[id(parent)].children.push_back(id(local));
        nodes_[id(local)] = Node{std::move(attributes), {}, control, live, 0};
    }
    Node& node(std::uint64_t local) { return nodes_[id(local)]; }

    // Looks an element up. Rows are made only when first asked for, so that reading the window
    // costs the same however long the list is.
    const Node* find(const AXElement& e) {
        if (e.pid != pid_) return nullptr;
        auto found = nodes_.find(e.id);
        // An id of this window generation that is not yet built is taken for a row. Its low 32
        // bits are looked up in rowSerials_, but only while the list exists, that is while the
        // window is open. The new node stays in nodes_ until the tree is rebuilt.
        if (found == nodes_.end() && (e.id >> 32) == windowGeneration_) {
            auto serial = owner_.rowSerials_.find(e.id & 0xffffffffu);
            if (serial != owner_.rowSerials_.end() && nodes_.count(id(list)))
                found = nodes_.emplace(e.id, row(serial->second)).first;
        }
        return found == nodes_.end() ? nullptr : &found->second;
    }

    std::optional<AXValue> value(const Node& node, const QString& attribute) const {
        // Live answers come before stored ones. The list's children and selection follow
        // recordings_ order at each read, and the elapsed label's value is the running time at the
        // read. Any other missing attribute gives nullopt.
        if (attribute == "AXChildren") return node.live == Live::list ? rows() : children(node);
        if (attribute == "AXSelectedChildren" && node.live == Live::list) return selectedRows();
        if (attribute == "AXValue" && node.live == Live::elapsed) return owner_.elapsedText();
        auto found = node.attributes.find(attribute);
        if (found == node.attributes.end()) return std::nullopt;
        return found->second;
    }

private:
    AXList children(const Node& node) const {
        AXList children;
        for (auto child : node.children) children.emplace_back(AXElement{pid_, child});
        return children;
    }

    AXValue rowElement(std::uint64_t serial) const { return element(owner_.rowNumbers_.at(serial)); }

    AXList rows() const {
        AXList rows;
        for (const auto& recording : owner_.recordings_) rows.push_back(rowElement(recording.serial));
        return rows;
    }

    AXList selectedRows() const {
        AXList rows;
        for (const auto& recording : owner_.recordings_)
            if (owner_.selected_.count(recording.serial)) rows.push_back(rowElement(recording.serial));
        return rows;
    }

    Node row(std::uint64_t serial) const {
        const Recording& recording = *owner_.find(serial);
        // AXSelected is fixed when the row node is made, so a later selection change shows only
        // after a rebuild.
        return Node{{{"AXRole", "AXRow"},
                     {"AXDescription", owner_.rowDescription(recording)},
                     {"AXUserInputLabels", AXList{recording.title}},
                     {"AXSelected", owner_.selected_.count(serial) > 0}},
                    {},
                    Control::row,
                    Live::none,
                    serial};
    }

    const StandInRecorder& owner_;
    std::int64_t pid_;
    std::uint64_t windowGeneration_;
    std::map<std::uint64_t, Node> nodes_;
};

bool StandInRecorder::recordButtonShown() const {
    // The button is hidden while recording, and until recordButtonDelay has passed since the
    // window opened. With a 2 s delay and the window opened at 10 s, it shows from 12 s.
    return !ongoing_ && runtime_.now() >= windowOpenedAt_ + faults_.recordButtonDelay;
}

StandInRecorder::Tree& StandInRecorder::tree() {
    // The visibility check lets the button appear when its delay runs out, even though nothing in
    // the state changed and generation_ stays the same.
    if (!tree_ || treeGeneration_ != generation_ || treeShowsRecordButton_ != recordButtonShown()) {
        tree_ = std::make_shared<Tree>(*this);
        build(*tree_);
        treeGeneration_ = generation_;
        treeShowsRecordButton_ = recordButtonShown();
    }
    return *tree_;
}

void StandInRecorder::build(Tree& tree) const {
    tree.node(applicationId).attributes = {
        {"AXRole", "AXApplication"},
        {"AXTitle", localizedName},
        {"AXFrontmost", frontmost_},
        {"AXWindows", windowOpen_ ? AXList{tree.element(window)} : AXList{}},
        {"AXFocusedWindow", windowOpen_ ? tree.element(window) : AXValue()},
    };
    // With the window closed only the application node exists, its AXWindows empty and its
    // AXFocusedWindow absent.
    if (!windowOpen_) return;

    // Nothing counts as shown during a recording, so the delete, transcription, date, play and
    // transcript elements drop out while one runs.
    const Recording* shown = !ongoing_ && shown_ ? find(*shown_) : nullptr;
    auto button = [](QString description, QString identifier = {}) {
        Attributes a{{"AXRole", "AXButton"}, {"AXDescription", std::move(description)}};
        if (!identifier.isEmpty()) a["AXIdentifier"] = std::move(identifier);
        return a;
    };
    auto group = [](const char* role = "AXGroup") { return Attributes{{"AXRole", role}}; };

    tree.add(applicationId, window,
             {{"AXRole", "AXWindow"},
              {"AXSubrole", "AXStandardWindow"},
              {"AXTitle", ongoing_ ? ongoing_->recording.title : QString(idleWindowTitle)},
              {"AXFullScreen", fullScreen_}});

    tree.add(window, toolbar, group("AXToolbar"));
    tree.add(toolbar, sidebarToggle, button("Sidebar", "SidebarToggle"), Control::inert);
    tree.add(toolbar, toolbarActions, group());
    if (shown) {
        if (!faults_.hideDeleteButton)
            tree.add(toolbarActions, deleteButton, button(labels_.deleteLabel(language_)), Control::remove);
        tree.add(toolbarActions, transcriptionButton, button(labels_.transcription(language_)), Control::transcription);
    }

    tree.add(window, split, group("AXSplitGroup"));
    tree.add(split, sidebar, group());
    tree.add(sidebar, searchField,
             {{"AXRole", "AXTextField"},
              {"AXSubrole", "AXSearchField"},
              {"AXIdentifier", "SearchField"},
              {"AXDescription", "Search"},
              {"AXValue", ""}});
    tree.add(sidebar, listScroll, group("AXScrollArea"));
    tree.add(listScroll, list,
             {{"AXRole", "AXOutline"}, {"AXIdentifier", "RecordingsList"}, {"AXDescription", "Recordings"}},
             Control::none, Live::list);
    tree.add(sidebar, recordBar, group());
    if (recordButtonShown()) tree.add(recordBar, recordButton, button("Record", "RecordButton"), Control::record);

    tree.add(split, detail, group());
    tree.add(detail, header, group());
    // The title field appears only when fieldValue has a value, and it reports focus while
    // editText_ holds an edit.
    if (auto value = fieldValue()) {
        tree.add(header, titleField,
                 {{"AXRole", "AXTextField"},
                  {"AXDescription", ""},
                  {"AXValue", *value},
                  {"AXFocused", editText_.has_value()}},
                 Control::titleField);
    }
    // Uses the stored dateText, not dateTextOf.
    if (shown) tree.add(header, dateLabel, {{"AXRole", "AXStaticText"}, {"AXValue", shown->dateText}});
    tree.add(detail, waveform, group());
    tree.add(waveform, waveformTrack, group());
    if (ongoing_ || shown)
        tree.add(waveformTrack, elapsedLabel, {{"AXRole", "AXStaticText"}}, Control::none, Live::elapsed);
    tree.add(detail, controls, group());
    if (shown) tree.add(controls, playButton, button("Play", "PlayButton"), Control::inert);
    if (ongoing_) {
        if (ongoing_->pausedAt)
            tree.add(controls, resumeButton, button("Resume", "ResumeButton"), Control::resume);
        else
            tree.add(controls, pauseButton, button("Pause", "PauseButton"), Control::pause);
        tree.add(controls, doneButton, button(labels_.done(language_)), Control::done);
    }
    // The view carries the whole transcript as it stood at build time, not the gradually filling
    // text that paneText gives.
    if (shown && transcriptOpen_) {
        tree.add(detail, transcriptScroll, group("AXScrollArea"));
        tree.add(transcriptScroll, transcriptView,
                 {{"AXRole", "AXStaticText"},
                  {"AXDescription", labels_.transcriptView(language_)},
                  {"AXValue", shown->transcript.value_or(QString())}});
    }
}

AXError StandInRecorder::copyAttribute(const AXElement& element, const QString& attribute, AXValue& value) {
    std::lock_guard lock(mutex_);
    if (!running_) return AXError::invalidElement;
    // tree() is called here and again below, because the renumbering can bump generation_ and
    // force a rebuild between the two calls.
    const bool readsRows = attribute == "AXChildren" && element.id == tree().id(list);
    // With freshRowsEachRead, each read of the list's children renumbers every row and bumps
    // generation_. The next tree() then rebuilds and drops the row nodes made before.
    if (readsRows && faults_.freshRowsEachRead) {
        for (const auto& recording : recordings_) numberRow(recording.serial);
        ++generation_;
    }
    auto& tree = this->tree();
    const auto* node = tree.find(element);
    if (!node) return AXError::invalidElement;
    auto found = tree.value(*node, attribute);
    if (!found) return AXError::attributeUnsupported;
    value = std::move(*found);
    // Overrides apply only after the node was found and supports the attribute. They replace its
    // value by attribute name, whatever the element.
    auto overridden = faults_.attributeOverrides.find(attribute);
    if (overridden != faults_.attributeOverrides.end()) value = overridden->second;
    // An absent value, such as the application's AXFocusedWindow with the window closed, gives
    // noValue.
    return value.isAbsent() ? AXError::noValue : AXError::success;
}

// Runs `act` as one change on the element's node; a stale element or a recorder that has quit
// answers invalidElement.
AXError StandInRecorder::onNode(const AXElement& element, const std::function<AXError(Tree&, const TreeNode&)>& act) {
    // Stays invalidElement when the recorder is not running or the element does not resolve,
    // because act then never runs.
    AXError result = AXError::invalidElement;
    change([&] {
        if (!running_) return;
        auto& tree = this->tree();
        if (const auto* node = tree.find(element)) result = act(tree, *node);
    });
    return result;
}

// Only the list's selection can be set, to a list of its rows.
AXError StandInRecorder::setAttribute(const AXElement& element, const QString& attribute, const AXValue& value) {
    return onNode(element, [&](Tree& tree, const TreeNode& node) {
        if (attribute != "AXSelectedChildren" || node.live != Live::list) return AXError::attributeUnsupported;
        std::set<std::uint64_t> serials;
        const auto* items = value.list();
        // A value that is not a list iterates nothing. The loop stops at the first item that is
        // not a row of this tree, which leaves serials shorter than items.
        for (const auto& item : items ? *items : AXList{}) {
            const auto* row = item.element() ? tree.find(*item.element()) : nullptr;
            if (!row || row->control != Control::row) break;
            serials.insert(row->serial);
        }
        // Duplicates also fail, because the set collapses them: two copies of one row give one
        // serial for two items. An empty list passes, clearing the selection and showing nothing.
        if (!items || serials.size() != items->size()) {
            return AXError::failure;
        }
        selected_ = serials;
        // The recording shown is the first selected one in recordings_ order, not in the order
        // given: selecting [B, A] with recordings A, B shows A.
        auto first = std::find_if(recordings_.begin(), recordings_.end(),
                                  [&](const Recording& r) { return serials.count(r.serial) > 0; });
        show(first == recordings_.end() ? std::nullopt : std::optional(first->serial));
        return AXError::success;
    });
}

AXError StandInRecorder::perform(const AXElement& element, const QString& action) {
    return onNode(element, [&](Tree&, const TreeNode& node) {
        if (action != "AXPress" || node.control == Control::none) return AXError::actionUnsupported;
        auto text = [&](const char* attribute) {
            auto found = node.attributes.find(attribute);
            return found != node.attributes.end() && found->second.string() ? *found->second.string() : QString();
        };
        const QString identifier = text("AXIdentifier"), description = text("AXDescription");
        // An empty identifier or description never matches refusedPresses, so a button without an
        // identifier can be refused only by its description.
        auto refused = [&](const QString& name) { return !name.isEmpty() && faults_.refusedPresses.contains(name); };
        if (faults_.refuseAllPresses || refused(identifier) || refused(description)) return AXError::failure;
        switch (node.control) {
            case Control::none:
            case Control::inert: break;
            case Control::record: pressRecord(); break;
            case Control::done: pressDone(); break;
            case Control::pause: setPaused(true); break;
            case Control::resume: setPaused(false); break;
            case Control::remove: pressDelete(); break;
            // Flips the flag directly, without the conditions toggleTranscript checks; the button
            // exists only while something is shown.
            case Control::transcription: transcriptOpen_ = !transcriptOpen_; break;
            case Control::titleField: focusTitleField(); break;
            case Control::row:
                // A press selects that row alone, dropping any other selection.
                selected_ = {node.serial};
                show(node.serial);
                break;
        }
        return AXError::success;
    });
}

}  // namespace tellhaven
