// Timed sequences: first step at once, waits in game and real time, and the ways they end.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine::test {
namespace {

// Starts coroutines on a component in a small scene, steps the runtime in frames of 1/60 s, and
// checks which steps ran and how many sequences are left. `Host` has two roles: its coroutines
// append to its own `steps`, and it is also the component that runs them; the tests with an
// `other` host split these roles. The fixture activates the scene before a sequence is started,
// and after that the waits move on only when a test calls run_frame().
constexpr float kDt = 1 / 60.f;

struct Host : Component {
    std::vector<std::string> steps;

    Sequence wait_game(double s) {
        steps.push_back("begin");
        co_await wait_seconds(s);
        steps.push_back("end");
    }
    Sequence wait_real(double s) {
        steps.push_back("begin");
        co_await wait_realtime(s);
        steps.push_back("end");
    }
    // Each pass records its step before it suspends, so n steps need n resumptions: the last one
    // only leaves the loop and ends the coroutine.
    Sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("frame");
            co_await next_frame();
        }
    }
    // Suspending first moves the throw out of start_sequence() and into a later run_frame().
    Sequence fail_after_a_frame() {
        co_await next_frame();
        throw std::runtime_error("step broke");
    }
    Sequence hide_self() {
        steps.push_back("hiding");
        // Hiding the host ends this sequence while its own step is still running, so the code goes
        // on to the next suspension and is not resumed from there.
        game_object().set_active(false);
        steps.push_back("still here");
        co_await next_frame();
        steps.push_back("never");
    }
};

struct Sequences : ::testing::Test {
    Runtime rt{1};
    Host* host = nullptr;
    void SetUp() override {
        auto scene = std::make_unique<Scene>("S", 0);
        // The pointer is taken before the scene is moved; moving a unique_ptr leaves the Scene and
        // its objects at the same address, so `host` stays valid.
        host = &scene->create_object("H").add_component<Host>();
        rt.activate_scene(std::move(scene));
    }
    // Counts from 1, so the result is the number of frames run. The limit of 1000 frames, about
    // 16.7 s, turns a wait that does not finish into -1.
    int frames_until_end() {
        for (int f = 1; f <= 1000; ++f) {
            rt.run_frame(kDt);
            if (!host->steps.empty() && host->steps.back() == "end") return f;
        }
        return -1;
    }
};

TEST_F(Sequences, FirstStepRunsAtOnce) {
    host->start_sequence(host->wait_game(1));
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(rt.sequence_count(), 1u);
}

struct ScaleCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    float scale;
    double wait;
    int frames;  // frames of 1/60 s until the wait is over; -1 = never
};

class GameTimeWaits : public Sequences, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(GameTimeWaits, ElapseWithTheTimeScale) {
    rt.time().set_time_scale(GetParam().scale);
    host->start_sequence(host->wait_game(GetParam().wait));
    EXPECT_EQ(frames_until_end(), GetParam().frames);
}

// At scale 0.5 a frame adds 1/120 s of game time, so 1 s takes 120 frames. The 0.1f case widens to
// about 0.1000000015 as a double, a little more than 0.1, and must still end on frame 6 and not on
// frame 7.
INSTANTIATE_TEST_SUITE_P(Table, GameTimeWaits,
                         ::testing::Values(ScaleCase{"scale_1", 1.0f, 1.0, 60},
                                           ScaleCase{"scale_half", 0.5f, 1.0, 120},
                                           ScaleCase{"scale_0_never", 0.0f, 1.0, -1},
                                           ScaleCase{"float_tenth", 1.0f, 0.1f, 6},
                                           ScaleCase{"zero_waits_a_frame", 1.0f, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequences, RealTimeWaitsIgnoreTheTimeScale) {
    rt.time().set_time_scale(0);
    host->start_sequence(host->wait_real(0.5));
    EXPECT_EQ(frames_until_end(), 30);
}

// With n = 3 the size goes 1 at the start, 2 and 3 after two frames, and stays 3 when the third
// frame ends the sequence.
TEST_F(Sequences, NextFrameResumesOncePerFrame) {
    host->start_sequence(host->frames(3));
    EXPECT_EQ(host->steps.size(), 1u);
    rt.run_frame(kDt);
    EXPECT_EQ(host->steps.size(), 2u);
    rt.run_frame(kDt);
    rt.run_frame(kDt);
    EXPECT_EQ(host->steps.size(), 3u);
    EXPECT_EQ(rt.sequence_count(), 0u);
}

TEST_F(Sequences, HidingTheHostEndsItsSequencesForGood) {
    host->start_sequence(host->wait_game(0.1));
    host->game_object().set_active(false);
    EXPECT_EQ(rt.sequence_count(), 0u);
    host->game_object().set_active(true);
    // Twenty frames go well past the 6 the wait needed, so a sequence that came back with its host
    // would have added "end".
    for (int i = 0; i < 20; ++i) rt.run_frame(kDt);
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
}

TEST_F(Sequences, ASequenceThatHidesItsOwnHostFinishesItsStepOnly) {
    host->start_sequence(host->hide_self());
    rt.run_frame(kDt);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"hiding", "still here"}));
    EXPECT_EQ(rt.sequence_count(), 0u);
}

TEST_F(Sequences, DestroyingTheHostEndsItsSequences) {
    host->start_sequence(host->wait_game(0.05));
    destroy(host->game_object());
    // The wait needs 3 frames and only one is run, so the count falls to 0 through the destruction
    // and not because the sequence finished.
    rt.run_frame(kDt);
    EXPECT_EQ(rt.sequence_count(), 0u);
}

TEST_F(Sequences, AnotherComponentsOperationEndsWhenThatComponentIsDestroyed) {
    // `other` owns the coroutine, `host` runs it: the owner going away ends it.
    Host& other = rt.scenes().active()->create_object("Other").add_component<Host>();
    host->start_sequence(other.wait_game(0.05));
    EXPECT_EQ(other.steps, std::vector<std::string>{"begin"});
    destroy(other.game_object());
    rt.run_frame(kDt);  // destroyed at the end of this frame
    for (int i = 0; i < 10; ++i) rt.run_frame(kDt);
    EXPECT_EQ(rt.sequence_count(), 0u);
}

TEST_F(Sequences, AnotherComponentsOperationRunsToTheEndOnTheHost) {
    Host& other = rt.scenes().active()->create_object("Other").add_component<Host>();
    host->start_sequence(other.wait_game(0.05));
    for (int i = 0; i < 4; ++i) rt.run_frame(kDt);
    EXPECT_EQ(other.steps, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(Sequences, AFailingStepIsLoggedAndEndsTheSequence) {
    log::begin_capture();
    host->start_sequence(host->fail_after_a_frame());
    rt.run_frame(kDt);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("sequence failed: step broke"), std::string::npos) << logged;
    EXPECT_EQ(rt.sequence_count(), 0u);
}

TEST_F(Sequences, ASceneChangeEndsTheOldScenesSequences) {
    host->start_sequence(host->wait_game(0.1));
    rt.activate_scene(std::make_unique<Scene>("T", 1));
    EXPECT_EQ(rt.sequence_count(), 0u);
    // Ten frames cover the 6 of the wait; `host` went with the old scene, so the test no longer
    // reads it.
    for (int i = 0; i < 10; ++i) rt.run_frame(kDt);  // nothing touches the dead host
}

}  // namespace
}  // namespace engine::test
