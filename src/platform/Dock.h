#pragma once

#include <optional>

namespace tellhaven {

// This application's entry among the desktop's running applications. Main thread only.
class Dock {
public:
    virtual ~Dock() = default;
    // Asks the user to look at the application until it becomes active or the request is cancelled;
    // the answer identifies the request.
    virtual int requestUserAttention() = 0;
    virtual void cancelUserAttentionRequest(int request) = 0;
    // Shows the application's icon raised by `lift` (0 to 1) of a hop's height; none shows the
    // ordinary icon again.
    virtual void displayTile(std::optional<double> lift) = 0;
};

}  // namespace tellhaven
