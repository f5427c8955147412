// The camera's zoom-out once a level's result is up.
#include <gtest/gtest.h>

#include "game/flow/level_world.hpp"

namespace game::test {
namespace {

// Checks the target size that opening a level sets and how the camera moves to it frame by frame.
// Tests build a LevelWorld, open a level and read the manager or the camera. This helper asks for
// completion, then waits for LevelComplete, since the zoom does not run before that. Its ASSERT
// ends the helper alone, not the test that called it.
void win_and_wait(LevelWorld& w) {
    w.handler().Level_Complete();
    ASSERT_GT(w.seconds_until([&] { return w.manager().LevelComplete; }), 0);
}

TEST(FlowZoomOut, TargetIsTheCameraSizePlusFour) {
    // Sizes are keyed by build index, one above the level number: level 5 uses entry 6, so the
    // target is 5.5 + 4 = 9.5.
    LevelWorld w({.camera_sizes = {{6, 5.5f}}});
    w.open_level(5);
    EXPECT_FLOAT_EQ(w.manager().TargetOrthosize, 9.5f);
}

TEST(FlowZoomOut, BuildIndex18AimsAtEightWhateverItsCamera) {
    for (const float size : {5.0f, 7.5f}) {
        LevelWorld w({.camera_sizes = {{18, size}}});
        w.open_level(17);
        ASSERT_EQ(w.active_index(), 18);
        EXPECT_FLOAT_EQ(w.manager().TargetOrthosize, 8.0f) << "camera size " << size;
    }
}

TEST(FlowZoomOut, EasesTowardTheTargetAfterTheResultAndNeverPassesIt) {
    LevelWorld w;
    w.open_level(5);
    w.handler().Level_Complete();
    w.run_frames(30);
    EXPECT_FLOAT_EQ(w.camera().orthographicSize, 5.0f) << "no zoom while the sequence runs";

    ASSERT_GT(w.seconds_until([&] { return w.manager().LevelComplete; }), 0);
    const float before = w.camera().orthographicSize;
    w.run_frames(1);
    // One frame: s + (target - s) * LerpTime * dt.
    EXPECT_NEAR(w.camera().orthographicSize, before + (9.0f - before) * 3.0f * LevelWorld::kDt,
                1e-4f);
    w.run_frames(600);
    EXPECT_NEAR(w.camera().orthographicSize, 9.0f, 1e-3f);
    EXPECT_LE(w.camera().orthographicSize, 9.0f);
}

TEST(FlowZoomOut, ACameraAlreadyLargerThanTheTargetStays) {
    // Index 18 aims at 8, so easing toward the target would shrink this camera from 12.
    LevelWorld w({.camera_sizes = {{18, 12.0f}}});
    w.open_level(17);
    win_and_wait(w);
    w.run_frames(120);
    EXPECT_FLOAT_EQ(w.camera().orthographicSize, 12.0f);
}

TEST(FlowZoomOut, ALongFrameJumpsStraightToTheTarget) {
    LevelWorld w;
    w.open_level(5);
    win_and_wait(w);
    w.rt.run_frame(1.0f);  // LerpTime * dt = 3, limited to 1
    EXPECT_FLOAT_EQ(w.camera().orthographicSize, 9.0f);
}

}  // namespace
}  // namespace game::test
