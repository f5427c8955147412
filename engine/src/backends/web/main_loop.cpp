#include "engine/core/main_loop.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// The browser calls back on its animation frames (the display's rate): a budget of two or more
// of them is kept by skipping frames, as natively by sleeping.
constexpr double kDisplayFrameMicros = 1'000'000.0 / 60.0;

struct RunningLoop {
    MainLoop loop;
    int interval = 0;
};

void apply_budget(RunningLoop& running) {
    const auto budget = static_cast<double>(running.loop.budget().count());
    const int interval = std::max(1, static_cast<int>(std::lround(budget / kDisplayFrameMicros)));
    if (interval == running.interval) return;
    running.interval = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void one_frame(void* arg) {
    auto* running = static_cast<RunningLoop*>(arg);
    if (!running->loop.frame()) {
        emscripten_cancel_main_loop();
        if (running->loop.done) running->loop.done();
        delete running;
        return;
    }
    apply_budget(*running);
}

}  // namespace

void run_main_loop(MainLoop loop) {
    // Owned by the loop from here on: the caller's stack is gone by the first frame.
    auto* running = new RunningLoop{std::move(loop)};
    emscripten_set_main_loop_arg(one_frame, running, 0, /*simulate_infinite_loop=*/0);
    apply_budget(*running);
}

}  // namespace engine
