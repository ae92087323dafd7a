#include "runtime/Polling.h"

namespace tellhaven {

Task<> pollEvery(Duration interval, std::weak_ptr<int> alive, std::function<Task<>()> poll) {
    for (;;) {
        const bool cancelled = co_await currentTaskCancelled();
        if (cancelled || alive.expired()) co_return;
        // Made apart from the await: g++ 12 ends the life of a call's temporary argument too early there.
        Task<> polled = poll();
        co_await std::move(polled);
        co_await sleepFor(interval);
    }
}

}  // namespace tellhaven
