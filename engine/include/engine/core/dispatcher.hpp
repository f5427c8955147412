#pragma once
// Brings work from other threads onto the main loop: `post` from any thread; the work runs on
// the main thread at the start of the next frame. A frame with nothing posted takes no lock.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        has_pending_.store(true, std::memory_order_release);
    }
    /// Main thread: first runs the feed (which may post), then what was posted before this
    /// call; work posted while it runs waits for the next frame. Returns how many ran.
    std::size_t run_pending();
    /// Main thread: `feed` runs at the start of every run_pending, before the posted work is
    /// taken. Service schedulers use it to hand over results that are due this frame.
    void set_feed(std::function<void()> feed) { feed_ = std::move(feed); }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;  // reused, so a frame allocates nothing
    std::atomic<bool> has_pending_{false};
    std::function<void()> feed_;
};

}  // namespace engine
