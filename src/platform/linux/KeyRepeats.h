#pragma once

#include <cstdint>

namespace tellhaven {

// Tells the presses of a key from the repeats the X server sends while it is held, by the
// server's timestamps, so that neither a repeat nor a lost release changes how many presses count.
class KeyRepeats {
public:
    // How the server repeats a held key, in milliseconds.
    struct Rate {
        unsigned delay;     // before the first repeat
        unsigned interval;  // between repeats
    };

    // `serverMarksRepeats`: detectable auto-repeat is on, so a repeat is a press alone; without it
    // every repeat is a release and a press with one timestamp.
    explicit KeyRepeats(bool serverMarksRepeats) : serverMarksRepeats_(serverMarksRepeats) {}

    // True when a press at `time` is the user's, false for a repeat.
    bool isPress(std::uint32_t time, Rate rate);
    void release(std::uint32_t time);
    // Forgets the key's last event, as when its grab changes.
    void reset() { last_ = Last::none; }

private:
    enum class Last { none, press, repeat, release };

    bool serverMarksRepeats_;
    Last last_ = Last::none;
    std::uint32_t at_ = 0;
};

}  // namespace tellhaven
