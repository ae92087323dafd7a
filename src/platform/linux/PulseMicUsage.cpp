/*
 * Answers each question about which processes record from a microphone by listing the server's
 * sources and recording streams on a threaded main loop, keeping each question as a Query owned by
 * queries_ until finish removes it. capturingProcesses creates the query and its timer, connects
 * if needed, and sends at once when the connection is ready; otherwise contextChanged sends every
 * unsent query when the context becomes ready, or fails them all when it fails. A query waits for
 * both lists to end, then reports the pids of running streams on sources that are not monitors; an
 * error, a failed request or the timeout answers with none.
 */
#include "platform/linux/PulseMicUsage.h"

#include "platform/linux/PulseLock.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <set>

namespace tellhaven {

namespace {

// An operation still running is called off, so that no reply comes for a question answered already.
void release(pa_operation*& operation) {
    if (!operation) return;
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    operation = nullptr;
}

}  // namespace

// One question, from when it is asked until it is answered; its replies come on the server's thread.
struct PulseMicUsage::Query {
    // One recording stream: the source it reads from, its process id when its properties hold one
    // that parses, and whether it is uncorked.
    struct Capture {
        std::uint32_t source;
        std::optional<std::int64_t> pid;
        bool running;
    };

    PulseMicUsage* owner = nullptr;
    std::function<void(std::optional<Pids>)> answer;
    pa_time_event* timer = nullptr;
    pa_operation* sources = nullptr;
    pa_operation* captures = nullptr;
    // Set by send so that contextChanged never sends the same question twice.
    bool sent = false;
    bool sourcesDone = false;
    bool capturesDone = false;
    // Indexes of sources that monitor a sink; streams recording from them are left out of the
    // answer.
    std::set<std::uint32_t> monitors;
    std::vector<Capture> found;

    // Let go from inside its own last reply, which the library still holds.
    static void lastReply(pa_operation*& operation) {
        pa_operation_unref(operation);
        operation = nullptr;
    }

    // Called at the end of each list; only the second end builds the answer, so the two lists may
    // finish in either order.
    void finishIfDone() {
        if (!sourcesDone || !capturesDone) return;
        Pids pids;
        for (const Capture& capture : found)
            if (capture.running && capture.pid && !monitors.contains(capture.source)) pids.push_back(*capture.pid);
        // finish destroys this Query before it returns, so nothing may touch its members after
        // this call.
        owner->finish(*this, std::move(pids));
    }

    static void onSource(pa_context*, const pa_source_info* info, int eol, void* data) {
        auto& query = *static_cast<Query*>(data);
        // A nonzero eol marks the list's last call (positive: ended, negative: failed); the
        // reference is dropped here, so finish's release then sees null and neither cancels nor
        // unrefs it again.
        if (eol != 0) query.lastReply(query.sources);
        if (eol < 0) return query.owner->finish(query, std::nullopt);
        if (eol > 0) {
            query.sourcesDone = true;
            return query.finishIfDone();
        }
        // A source with a sink to monitor records an output, not a microphone.
        if (info->monitor_of_sink != PA_INVALID_INDEX) query.monitors.insert(info->index);
    }

    static void onCapture(pa_context*, const pa_source_output_info* info, int eol, void* data) {
        auto& query = *static_cast<Query*>(data);
        if (eol != 0) query.lastReply(query.captures);
        if (eol < 0) return query.owner->finish(query, std::nullopt);
        if (eol > 0) {
            query.capturesDone = true;
            return query.finishIfDone();
        }
        std::optional<std::int64_t> pid;
        // A missing or non-numeric process id leaves pid empty, and finishIfDone never reports
        // such a stream.
        if (const char* text = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID)) {
            bool ok = false;
            const qint64 value = QByteArray(text).toLongLong(&ok);
            if (ok) pid = value;
        }
        // A stream that is not corked counts as running.
        query.found.push_back({info->source, pid, info->corked == 0});
    }

    static void onTimeout(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
        auto& query = *static_cast<Query*>(data);
        query.owner->finish(query, std::nullopt);
    }
};

PulseMicUsage::PulseMicUsage(std::optional<QByteArray> server)
    : server_(std::move(server)), loop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_start(loop_);
}

PulseMicUsage::~PulseMicUsage() {
    // Unanswered questions stay unanswered: whoever asked is going too.
    pa_threaded_mainloop_stop(loop_);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    for (auto& query : queries_) {
        release(query->sources);
        release(query->captures);
        api->time_free(query->timer);
    }
    queries_.clear();
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
}

void PulseMicUsage::capturingProcesses(std::function<void(std::optional<Pids>)> answer) {
    PulseLock locked(loop_);
    // Held through unique_ptr so the Query's address, given to the library as callback data, stays
    // put while queries_ grows.
    auto& query = *queries_.emplace_back(std::make_unique<Query>());
    query.owner = this;
    query.answer = std::move(answer);
    timeval deadline;
    pa_timeval_add(pa_gettimeofday(&deadline), timeoutSeconds * PA_USEC_PER_SEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    // Armed before connecting, so a connection that never becomes ready still ends the question
    // after timeoutSeconds.
    query.timer = api->time_new(api, &deadline, Query::onTimeout, &query);

    // finishAll answers every open question with none, not only this one.
    if (!connect()) return finishAll();
    // While the context is still connecting, contextChanged sends the question once it is ready.
    if (pa_context_get_state(context_) == PA_CONTEXT_READY) send(query);
}

// Keeps a connection that works or is being made; replaces one that failed.
bool PulseMicUsage::connect() {
    if (context_) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (PA_CONTEXT_IS_GOOD(state)) return true;
        // The callback is cleared first so the discarded context can no longer call into this
        // object.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tellhaven");
    if (!context_) return false;
    pa_context_set_state_callback(context_, contextChanged, this);
    // Never starts a sound server of its own.
    const char* address = server_ ? server_->constData() : nullptr;
    // Success here only means connecting began; readiness or failure arrives through
    // contextChanged.
    return pa_context_connect(context_, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

void PulseMicUsage::contextChanged(pa_context* context, void* data) {
    auto& self = *static_cast<PulseMicUsage*>(data);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        // Sending may answer a question at once, which takes it off the list.
        std::vector<Query*> waiting;
        for (auto& query : self.queries_)
            if (!query->sent) waiting.push_back(query.get());
        for (Query* query : waiting) self.send(*query);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // After this, the next question makes a new connection through connect.
        self.finishAll();
    }
}

void PulseMicUsage::send(Query& query) {
    query.sent = true;
    query.sources = pa_context_get_source_info_list(context_, Query::onSource, &query);
    query.captures = pa_context_get_source_output_info_list(context_, Query::onCapture, &query);
    // If either request could not start, finish answers with none and cancels the one that did.
    if (!query.sources || !query.captures) finish(query, std::nullopt);
}

void PulseMicUsage::finish(Query& query, std::optional<Pids> pids) {
    // Found by address; a question answered already is gone, so a late reply or timeout does
    // nothing.
    auto found = std::find_if(queries_.begin(), queries_.end(), [&](const auto& q) { return q.get() == &query; });
    if (found == queries_.end()) return;
    std::unique_ptr<Query> done = std::move(*found);
    queries_.erase(found);
    // Operations and timer are released before answer runs, so neither a reply nor the timer can
    // reach the query after it is answered.
    release(done->sources);
    release(done->captures);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    api->time_free(done->timer);
    done->answer(std::move(pids));
}

// Each finish removes the front query, so the loop ends.
void PulseMicUsage::finishAll() {
    while (!queries_.empty()) finish(*queries_.front(), std::nullopt);
}

}  // namespace tellhaven
