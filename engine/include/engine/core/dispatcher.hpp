#pragma once
// Brings work from other threads onto the main loop: `post` from any thread; the work runs on
// the main thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Dispatcher {
  public:
    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    /// Main thread: runs what was posted before this call; work posted while it runs waits
    /// for the next frame. Returns how many ran.
    std::size_t run_pending();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
