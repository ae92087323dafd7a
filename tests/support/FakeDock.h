#pragma once

#include "platform/Dock.h"
#include "runtime/Runtime.h"

#include <optional>
#include <vector>

namespace tellhaven {

// The desktop's dock: records attention requests and every tile it is asked to show, with the
// time of each.
class FakeDock final : public Dock {
public:
    struct Frame {
        Instant at;
        std::optional<double> lift;
    };

    explicit FakeDock(const Runtime& runtime) : runtime_(runtime) {}

    int requestUserAttention() override {
        ++requests;
        pending = ++lastRequest_;
        return lastRequest_;
    }
    void cancelUserAttentionRequest(int request) override {
        ++cancels;
        if (pending == request) pending.reset();
    }
    void displayTile(std::optional<double> lift) override { frames.push_back({runtime_.now(), lift}); }

    bool hopping() const { return !frames.empty() && frames.back().lift.has_value(); }

    int requests = 0;
    int cancels = 0;
    std::optional<int> pending;
    std::vector<Frame> frames;

private:
    const Runtime& runtime_;
    int lastRequest_ = 0;
};

}  // namespace tellhaven
