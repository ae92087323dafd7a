#include "app/RecorderClock.h"

#include <cstdint>

namespace tellhaven {

QString clock(double seconds) {
    // 2^63 itself does not fit; the test also keeps NaN and infinities away from the conversion.
    constexpr double limit = 9223372036854775808.0;
    const std::int64_t whole = seconds >= 0 && seconds < limit ? static_cast<std::int64_t>(seconds) : 0;
    if (whole < 3600) return QString::asprintf("%02d:%02d", int(whole / 60), int(whole % 60));
    return QString::asprintf("%lld:%02d:%02d", static_cast<long long>(whole / 3600), int(whole / 60 % 60),
                             int(whole % 60));
}

}  // namespace tellhaven
