#include "platform/linux/KeyRepeats.h"

namespace tellhaven {

namespace {
// How late a repeat may come from a busy server and still be one.
constexpr unsigned lateRepeat = 150;
}  // namespace

bool KeyRepeats::isPress(std::uint32_t time, Rate rate) {
    // Unsigned, so that the server's clock may wrap, as it does every 49 days.
    const std::uint32_t since = time - at_;
    bool repeat = false;
    switch (last_) {
    case Last::none:
        break;
    // A press that comes later than the next repeat would have follows a release that was lost.
    case Last::press:
        repeat = since <= rate.delay + lateRepeat;
        break;
    case Last::repeat:
        repeat = since <= rate.interval + lateRepeat;
        break;
    case Last::release:
        // Nobody releases a key and presses it again within the same millisecond.
        repeat = !serverMarksRepeats_ && since == 0;
        break;
    }
    last_ = repeat ? Last::repeat : Last::press;
    at_ = time;
    return !repeat;
}

void KeyRepeats::release(std::uint32_t time) {
    last_ = Last::release;
    at_ = time;
}

}  // namespace tellhaven
