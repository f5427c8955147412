// The services' scheduler: headless, a result lands in the first frame whose time has reached
// it however slow its worker is, chains add up their latencies, and continuations run off the
// main thread; in a window the main thread never waits for a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "platform/service_tasks.hpp"

namespace {

using namespace std::chrono_literals;

// Runs frames of 0.1 s until `done`; the 1-based frame that saw it at its start, or -1.
int frame_of(engine::Runtime& rt, const std::atomic<bool>& done, int limit = 30) {
    for (int frame = 1; frame <= limit; ++frame) {
        rt.run_frame(0.1f);
        if (done) return frame;
    }
    return -1;
}

TEST(ServiceTasks, HeadlessResultsLandInTheFrameThatReachesThemWhateverTheWorkersSpeed) {
    struct Case {
        const char* rule;
        double latency;
        std::chrono::milliseconds work;
        int frame;
    } cases[] = {
        {"due at 0.5 s: the sixth frame starts at 0.5 s", 0.5, 0ms, 6},
        {"a slow worker is waited for, not skipped", 0.5, 80ms, 6},
        {"no latency: the next frame", 0.0, 30ms, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        engine::Runtime rt{1};
        rt.activate_scene(std::make_unique<engine::Scene>("Empty", 0));
        auto& tasks =
            platform::ServiceTasks::install(rt, platform::ServiceTasks::Clock::run_virtual);
        std::atomic<bool> delivered{false};
        const auto main = std::this_thread::get_id();
        std::atomic<bool> continuation_off_main{false};
        tasks.run(
            c.latency, [work = c.work] { std::this_thread::sleep_for(work); },
            [&] {
                continuation_off_main = std::this_thread::get_id() != main;
                tasks.post_main([&] { delivered = true; });
            });
        EXPECT_EQ(frame_of(rt, delivered), c.frame);
        EXPECT_TRUE(continuation_off_main);
        EXPECT_EQ(tasks.outstanding(), 0);
    }
}

TEST(ServiceTasks, AChainAddsUpItsLatencies) {
    engine::Runtime rt{1};
    rt.activate_scene(std::make_unique<engine::Scene>("Empty", 0));
    auto& tasks = platform::ServiceTasks::install(rt, platform::ServiceTasks::Clock::run_virtual);
    std::atomic<bool> delivered{false};
    tasks.run(0.3, nullptr, [&] {
        tasks.run(0.4, nullptr, [&] { tasks.post_main([&] { delivered = true; }); });
    });
    EXPECT_EQ(frame_of(rt, delivered), 8) << "due at 0.7 s, whichever thread started the second";
}

TEST(ServiceTasks, InAWindowTheMainThreadNeverWaits) {
    engine::Runtime rt{1};
    rt.activate_scene(std::make_unique<engine::Scene>("Empty", 0));
    auto& tasks = platform::ServiceTasks::install(rt, platform::ServiceTasks::Clock::real);
    std::atomic<bool> release{false}, delivered{false};
    tasks.run(
        0.0,
        [&] {
            while (!release) std::this_thread::sleep_for(1ms);
        },
        [&] { tasks.post_main([&] { delivered = true; }); });
    for (int i = 0; i < 5; ++i) rt.run_frame(0.1f);  // would hang if a frame waited
    EXPECT_FALSE(delivered);
    release = true;
    for (int i = 0; i < 200 && !delivered; ++i) {
        rt.run_frame(0.01f);
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(delivered);
}

}  // namespace
