// Timed sequences: hosted by components, resumed once a frame when their wait is over, ended
// with their host.
#include <algorithm>

#include "core/running_sequence.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {
// Waits resume at the first frame whose clock is within this of the target, so that a wait
// of 0.1 s given as a float is over after six frames of 1/60 s.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

void Runtime::start_sequence(Component& host, Sequence s) {
    if (!s.valid() || s.done()) return;
    if (!host.game_object().active_in_hierarchy()) {
        log::error("{} on '{}': a sequence cannot start while the object is hidden",
                   host.type_name(), host.game_object().path());
        return;
    }
    auto entry = std::make_unique<RunningSequence>();
    entry->host = Ref<Component>(&host);
    entry->host_identity = &host;
    entry->sequence = std::move(s);
    RunningSequence* e = entry.get();
    sequences_.push_back(std::move(entry));

    // The first step runs at once, up to the first wait.
    e->running = true;
    e->sequence.handle().resume();
    e->running = false;
    auto& promise = e->sequence.promise();
    if (promise.error) {
        guarded(&host, "sequence", [&] { std::rethrow_exception(promise.error); });
        e->ended = true;
    }
    if (e->ended || e->sequence.done()) {
        e->ended = true;
        if (!sequences_.empty() && sequences_.back().get() == e) sequences_.pop_back();
    }
}

void Runtime::end_sequences_of(const Component& host) {
    for (auto& e : sequences_) {
        if (e->host_identity != &host || e->ended) continue;
        e->ended = true;
        // A sequence that ends its own host finishes its step first; it is freed afterwards.
        if (!e->running) e->sequence.reset();
    }
}

std::size_t Runtime::sequence_count() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](auto& e) { return !e->ended; }));
}

void Runtime::resume_sequences() {
    const double game_now = time_.time();
    const double real_now = time_.realtime();
    const std::uint64_t frame = time_.frame_count();
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningSequence* e = sequences_[i].get();
        if (e->ended) continue;
        auto& promise = e->sequence.promise();
        Component* host = e->host.get();
        if (!host || (promise.has_owner && !promise.owner)) {
            e->ended = true;
            continue;
        }
        const SequenceWait& w = promise.wait;
        if (frame < w.frame) continue;
        if (w.kind == SequenceWait::Kind::game_seconds && game_now < w.until - kWaitTolerance)
            continue;
        if (w.kind == SequenceWait::Kind::real_seconds && real_now < w.until - kWaitTolerance)
            continue;

        e->running = true;
        e->sequence.handle().resume();
        e->running = false;
        if (promise.error) {
            guarded(host, "sequence", [&] { std::rethrow_exception(promise.error); });
            e->ended = true;
        }
        if (e->sequence.done()) e->ended = true;
    }
    std::erase_if(sequences_, [](auto& e) { return e->ended; });
}

}  // namespace engine
