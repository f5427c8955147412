// A frame of steady play allocates nothing: a real level, run headless as the game runs it, with
// the hand dragged to and fro past a post so the rope wraps and unwraps. Every operator new on
// the game's thread is counted (support/allocation_counter), and the first few are reported
// with their stacks, so a new allocation in the frame shows where it comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/setup.hpp"
#include "engine/store/prefs.hpp"
#include "gameplay/rope.hpp"
#include "runtime_setup.hpp"
#include "support/allocation_counter.hpp"

namespace {

const std::string kContent = GRABLINE_CONTENT_DIR;

class SteadyFrame : public ::testing::TestWithParam<bool> {
  protected:
    /// Drawn: every frame is drawn off-screen as a window would show it (SDL's own work uses
    /// malloc, which is not counted: the game's side of drawing is).
    bool drawn() const { return GetParam(); }

    void SetUp() override {
        std::string error;
        rt.set_prefs(engine::Prefs::in_memory());
        game::RuntimeOptions setup;
        setup.engine.purpose = engine::RunPurpose::Headless;
        setup.engine.offscreen = drawn();
        setup.content_dir = kContent;
        ASSERT_TRUE(game::setup_runtime(rt, setup, error)) << error;
        const auto& order = rt.scenes().build_order();
        const int index = rt.scenes().build_index_of("Level03");
        ASSERT_GE(index, 0);
        ASSERT_TRUE(rt.load_scene_now(order[static_cast<std::size_t>(index)], index, error))
            << error;
        // A post on the line from the anchor (the origin) to the middle of the sweep.
        engine::GameObject& post = rt.scenes().active()->create_object("Post");
        post.set_layer(8);
        post.transform().set_position({-1.5f, -2.0f, 0});
        post.add_component<engine::BoxCollider>().size = {0.4f, 0.4f, 1};
        rt.run_frame(dt);
    }

    /// The hand held and swept along y = -4 between x = -4.2 and -2, as a finger would.
    void drag_hook() {
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        rt.hooks().input.add([this](engine::Runtime& r) {
            const float t = static_cast<float>(frame % kSweepFrames) / kSweepFrames;
            const float x = -4.2f + 2.2f * (t < 0.5f ? 2 * t : 2 - 2 * t);
            const engine::Vec2 at = camera->WorldToScreenPoint({x, -4.0f, 0}).xy();
            if (frame == 0)
                r.input().pointer_down(camera->WorldToScreenPoint({-3.4f, -4.0f, 0}).xy());
            else
                r.input().pointer_move(at);
        });
    }

    void run_frames(long n) {
        for (long i = 0; i < n; ++i, ++frame) rt.run_frame(dt);
    }

    static constexpr float dt = 1.0f / 60;
    static constexpr long kSweepFrames = 120;
    engine::Runtime rt{7};
    engine::Camera* camera = nullptr;
    long frame = 0;
};

TEST_P(SteadyFrame, AllocatesNothingWhileTheRopeWrapsAndUnwraps) {
    drag_hook();
    // Two sweeps to settle: first casts, first bends, caches filled.
    run_frames(2 * kSweepFrames);
    const auto& rope = game::Rope::_instance;
    ASSERT_TRUE(rope);
    ASSERT_EQ(rope->PlayerState, game::Player::Playing) << "the drag must stay in play";

    long wraps = 0, unwraps = 0;
    std::size_t points = rope->ropePositions().size();
    test_support::AllocationCounter allocations;
    for (long i = 0; i < 2 * kSweepFrames; ++i, ++frame) {
        allocations.start();
        rt.run_frame(dt);
        allocations.stop();
        const std::size_t now = rope->ropePositions().size();
        wraps += now > points;
        unwraps += now < points;
        points = now;
    }
    EXPECT_GT(wraps, 0) << "the rope never wrapped: the case shows nothing";
    EXPECT_GT(unwraps, 0) << "the rope never unwrapped: the case shows nothing";
    EXPECT_EQ(rope->PlayerState, game::Player::Playing);
    EXPECT_EQ(allocations.count(), 0)
        << "allocations in " << 2 * kSweepFrames << " frames of steady play; the first ones:\n"
        << allocations.first_stacks();
}

INSTANTIATE_TEST_SUITE_P(Frames, SteadyFrame, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "drawn" : "headless"; });

}  // namespace
