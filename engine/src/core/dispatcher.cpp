#include "engine/core/dispatcher.hpp"

#include "engine/core/log.hpp"

namespace engine {

std::size_t Dispatcher::run_pending() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(pending_);
    }
    for (auto& w : work) {
        try {
            w();
        } catch (const std::exception& e) {
            log::error("posted work failed: {}", e.what());
        } catch (...) {
            log::error("posted work failed with an unknown error");
        }
    }
    return work.size();
}

}  // namespace engine
