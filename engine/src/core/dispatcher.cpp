/*
 * Runs posted work on the calling thread, one batch per call.
 */
#include "engine/core/dispatcher.hpp"

#include "engine/core/log.hpp"

namespace engine {

std::size_t Dispatcher::run_pending() {
    if (feed_) feed_();
    if (!has_pending_.load(std::memory_order_acquire)) return 0;
    {
        std::lock_guard lock(mutex_);
        // The lock covers only the swap: the work itself runs without it, and an item that throws
        // does not stop those after it.
        running_.swap(pending_);
        has_pending_.store(false, std::memory_order_relaxed);
    }
    const std::size_t count = running_.size();
    for (auto& w : running_) {
        try {
            w();
        } catch (const std::exception& e) {
            log::error("posted work failed: {}", e.what());
        } catch (...) {
            log::error("posted work failed with an unknown error");
        }
    }
    running_.clear();
    return count;
}

}  // namespace engine
