/*
 * Runs frames until one returns false, sleeping off what each leaves of its budget, then calls
 * `done` if set.
 */
#include "engine/core/main_loop.hpp"

#include <thread>

namespace engine {

void run_main_loop(MainLoop loop) {
    using clock = std::chrono::steady_clock;
    for (;;) {
        const auto start = clock::now();
        if (!loop.frame()) break;
        const auto next = start + loop.budget();
        if (clock::now() < next) std::this_thread::sleep_until(next);
    }
    if (loop.done) loop.done();
}

}  // namespace engine
