#pragma once
// The loop of a run in a window. Natively a plain loop that sleeps out each frame's budget and
// returns once `done` has run. In the browser the page's animation frames drive it: the call
// returns at once, the frames come later, so whatever they use must be owned by the callbacks.
#include <chrono>
#include <functional>

namespace engine {

struct MainLoop {
    /// One frame; false ends the loop.
    std::function<bool()> frame;
    /// How long a frame should last (asked before every frame).
    std::function<std::chrono::microseconds()> budget;
    /// Runs once, after the last frame.
    std::function<void()> done;
};

void run_main_loop(MainLoop loop);

}  // namespace engine
