/*
 * A read-only accessibility tree that the test builds by hand. Each node is an attribute map keyed
 * by element id, and id 0 is the application element, which holds the windows. Every read counts
 * itself in `reads` and fails for another process or an unknown node. Writes and actions always
 * fail.
 */
#pragma once

#include "platform/Accessibility.h"

#include <map>
#include <vector>

namespace tellhaven {

// A hand-built accessibility tree for tests of the walk: any attribute may hold any value.
class FakeAXTree final : public Accessibility {
public:
    static constexpr std::int64_t pid = 77;

    // A new node with the given attributes; returns its element.
    AXElement add(std::map<QString, AXValue> attributes = {}) {
        // Ids are handed out from 1, so a new node can never replace the application element at id
        // 0.
        AXElement e{pid, nextId_++};
        nodes_[e.id] = std::move(attributes);
        return e;
    }
    // Calling this on an element that was never added creates its node, because the map lookup
    // inserts it. Reads of that node then succeed if its pid is `pid`.
    void set(const AXElement& e, const QString& attribute, AXValue value) { nodes_[e.id][attribute] = std::move(value); }
    void setChildren(const AXElement& parent, const std::vector<AXElement>& kids) {
        AXList list;
        for (const auto& k : kids) list.emplace_back(k);
        set(parent, "AXChildren", list);
    }
    void setWindows(const std::vector<AXElement>& windows) {
        AXList list;
        for (const auto& w : windows) list.emplace_back(w);
        // The windows go on node 0, so they are read through any application element whose pid is
        // `pid`.
        nodes_[0]["AXWindows"] = list;
    }
    int reads = 0;

    bool isProcessTrusted(bool) override { return true; }
    // Any pid gets id 0 here, but reads of that element succeed only when the pid is `pid`.
    AXElement applicationElement(std::int64_t p) override { return AXElement{p, 0}; }
    void setMessagingTimeout(const AXElement&, double) override {}
    AXError copyAttributeValue(const AXElement& e, const QString& attribute, AXValue& value) override {
        ++reads;
        auto node = nodes_.find(e.id);
        if (e.pid != pid || node == nodes_.end()) return AXError::invalidElement;
        auto found = node->second.find(attribute);
        // A node that exists but lacks the attribute gives noValue rather than invalidElement, so
        // a walk can tell a missing attribute from a bad element.
        if (found == node->second.end()) return AXError::noValue;
        value = found->second;
        return AXError::success;
    }
    AXError setAttributeValue(const AXElement&, const QString&, const AXValue&) override { return AXError::failure; }
    AXError performAction(const AXElement&, const QString&) override { return AXError::actionUnsupported; }

private:
    std::map<std::uint64_t, std::map<QString, AXValue>> nodes_{{0, {}}};
    std::uint64_t nextId_ = 1;
};

}  // namespace tellhaven
