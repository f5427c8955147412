// A press on the interface belongs to the interface: the collider under a button in the world
// hears nothing, while a press beside the button still reaches it.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/camera.hpp"
#include "ui_test_support.hpp"

namespace ui_test {
namespace {

struct PressCounter : Component {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

class PressOverWorld : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();  // the interface joins the pointer phase first, as the app does
        install_physics(rt);
        GameObject& camera = scene().create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.transform().set_position({0, 0, -10});
        camera.add_component<Camera>().orthographicSize = 5;
        // A wide box across the middle of the world, a button over its centre.
        GameObject& box = scene().create_object("Box");
        box.transform().set_local_scale({8, 2, 1});
        box.add_component<BoxCollider>();
        counter = &box.add_component<PressCounter>();
        add_button(*canvas_object, "Button", {0, 0}, {200, 200}, clicks);
        frame();
    }
    PressCounter* counter = nullptr;
    int clicks = 0;
};

TEST_F(PressOverWorld, TheButtonTakesThePressAndTheWorldHearsNothing) {
    click({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->downs, 0);
}

TEST_F(PressOverWorld, APressBesideTheButtonStillReachesTheWorld) {
    click({400, 0});  // on the box, off the button
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(counter->downs, 1);
}

}  // namespace
}  // namespace ui_test
