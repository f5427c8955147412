// When the services' results reach the game, headless: the same schedule from both schedulers,
// the native one (a worker thread per task) and the one the browser build uses (no threads:
// platform/src/web/service_tasks.cpp). This file runs against each: in game_tests, and in
// service_tasks_without_threads_tests, which links the other implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "platform/service_tasks.hpp"

namespace {

struct Schedule {
    engine::Runtime rt{1};
    platform::ServiceTasks* tasks = nullptr;
    std::vector<std::string> seen;  // main-loop deliveries, as "name@frame"
    int frame = 0;

    Schedule() {
        rt.activate_scene(std::make_unique<engine::Scene>("Empty", 0));
        tasks = &platform::ServiceTasks::install(rt, platform::ServiceTasks::Clock::run_virtual);
    }
    // A task whose continuation posts `name` to the main loop.
    void run(const std::string& name, double latency) {
        tasks->run(latency, nullptr,
                   [this, name] { tasks->post_main([this, name] { deliver(name); }); });
    }
    void deliver(const std::string& name) { seen.push_back(name + "@" + std::to_string(frame)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            rt.run_frame(0.1f);
        }
    }
};

TEST(ServiceTasksSchedule, EachResultLandsInTheFirstFrameThatReachesIt) {
    Schedule s;
    s.run("half a second", 0.5);  // the sixth frame starts at 0.5 s
    s.run("at once", 0.0);        // the next frame
    s.run("a quarter", 0.25);     // the fourth frame starts at 0.3 s
    s.run("negative", -1.0);      // taken as none
    s.frames(8);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"at once@1", "negative@1", "a quarter@4",
                                                "half a second@6"}));
    EXPECT_EQ(s.tasks->outstanding(), 0);
}

TEST(ServiceTasksSchedule, ChainsAddUpTheirLatenciesAndTiesGoInStartOrder) {
    Schedule s;
    s.tasks->run(0.3, nullptr, [&s] { s.run("second link", 0.4); });  // due at 0.7 s
    s.run("b", 0.2);
    s.run("a", 0.2);
    s.frames(10);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"b@3", "a@3", "second link@8"}));
}

TEST(ServiceTasksSchedule, WorkIsDoneBeforeItsContinuationAndAFailureIsLogged) {
    Schedule s;
    std::vector<std::string> order;
    s.tasks->run(
        0.1, [&order] { order.push_back("work"); }, [&order] { order.push_back("then"); });
    s.tasks->run(
        0.0, [] { throw std::runtime_error("the disk is gone"); },
        [&order] { order.push_back("then after a failed work"); });
    engine::log::begin_capture();
    s.frames(3);
    const std::string logged = engine::log::end_capture();
    const auto at = [&order](const char* what) {
        return std::find(order.begin(), order.end(), what) - order.begin();
    };
    ASSERT_EQ(order.size(), 3u);
    EXPECT_LT(at("work"), at("then"));
    EXPECT_LT(at("then after a failed work"), at("then")) << "due at once, the other at 0.1 s";
    EXPECT_NE(logged.find("a service task failed: the disk is gone"), std::string::npos) << logged;
    EXPECT_EQ(s.tasks->outstanding(), 0);
}

TEST(ServiceTasksSchedule, AtTheEndEveryWorkIsDoneAndNoContinuationNotYetDue) {
    bool worked = false, continued = false;
    {
        Schedule s;
        s.tasks->run(
            5.0, [&worked] { worked = true; }, [&continued] { continued = true; });
        s.frames(2);
    }
    EXPECT_TRUE(worked);
    EXPECT_FALSE(continued);
}

}  // namespace
