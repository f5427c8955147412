// Pointer picking: a press on a collider, seen through the camera tagged "MainCamera", sends
// OnMouseDown, then OnMouseDrag every frame it is held, then OnMouseUp, to that object.
#include "physics_scene_test.hpp"

namespace engine::physics_test {
namespace {

class Picking : public PhysicsSceneTest {
  protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        main_camera();
        button = &box("Button", {1, 1});
        log_hooks(*button);
    }
    GameObject* button = nullptr;
};

TEST_F(Picking, APressIsFollowedFromDownToUp) {
    pointer_down({1.2f, 0.9f});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Button: down", "Button: drag"}));
    pointer_move({3, 3});  // off the button: the press still belongs to it
    frames(2);
    EXPECT_EQ(take_lines(), (Lines{"Button: drag", "Button: drag"}));
    pointer_up({3, 3});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Button: up"}));
    frames(2);
    EXPECT_EQ(take_lines(), Lines{});
}

TEST_F(Picking, APressAndReleaseInOneFrameIsDownThenUp) {
    pointer_down({1, 1});
    pointer_up({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Button: down", "Button: up"}));
}

// Events that arrive together (a slow frame, a window that has just appeared) may carry the
// pointer off the button before the frame that sees the press: it is picked where it went down.
TEST_F(Picking, APressIsPickedWhereItWentDownNotWhereThePointerMovedOnTo) {
    pointer_down({1, 1});
    pointer_move({2.5f, 1});
    pointer_move({3, 3});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Button: down", "Button: drag"}));
    pointer_up({3, 3});
    pointer_down({-2, -2});  // released, then pressed beside it, and moved onto it
    pointer_move({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Button: up"}));
}

TEST_F(Picking, APressBesideEveryColliderPicksNothing) {
    pointer_down({-2, -2});
    frames(2);
    pointer_up({1, 1});  // released over the button: it was never pressed
    frames(1);
    EXPECT_EQ(take_lines(), Lines{});
}

TEST_F(Picking, OnlyEnabledComponentsHearThePress) {
    button->get_component<HookLog>()->set_enabled(false);
    GameObject& other = box("Other", {-1, -1});
    log_hooks(other);
    pointer_down({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), Lines{});
    pointer_up({1, 1});
    pointer_down({-1, -1});  // a new press between frames
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Other: down", "Other: drag"}));
}

TEST_F(Picking, TheTopmostColliderTakesThePress) {
    GameObject& cover = box("Cover", {1, 1}, {2, 2}, -1);
    log_hooks(cover);
    pointer_down({1, 1});
    pointer_up({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Cover: down", "Cover: up"}));
}

TEST_F(Picking, AnObjectDestroyedMidPressEndsThePressSilently) {
    pointer_down({1, 1});
    frames(1);
    take_lines();
    destroy(*button);
    frames(1);  // still there during this frame
    EXPECT_EQ(take_lines(), (Lines{"Button: drag"}));
    frames(2);
    pointer_up({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), Lines{});

    GameObject& next = box("Next", {1, 1});
    log_hooks(next);
    pointer_down({1, 1});
    frames(1);
    EXPECT_EQ(take_lines(), (Lines{"Next: down", "Next: drag"})) << "picking goes on";
}

TEST_F(Picking, WithoutAMainCameraNothingIsPicked) {
    scene->find("Main Camera")->set_tag("Untagged");
    const Vec2 screen = Camera::main() == nullptr ? Vec2{} : Vec2{1, 1};
    EXPECT_EQ(screen, Vec2{}) << "no main camera any more";
    rt.hooks().input.add([](Runtime& r) { r.input().pointer_down({270, 480}); });  // mid-screen
    button->transform().set_local_position({0, 0, 0});
    frames(2);
    EXPECT_EQ(take_lines(), Lines{});
}

}  // namespace
}  // namespace engine::physics_test
