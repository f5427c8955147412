// Camera conversions between screen pixels and the world agree with what the renderer draws,
// at phone sizes and inside a letterboxed output.
#include "../render_test_support.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "render/renderer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace engine;

namespace {

TEST(CameraScreen, ScreenToWorldRoundTripsAndMatchesTheDrawnPixels) {
    struct Case {
        int output_w, output_h;
        Rect viewport;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1080, 1920, {0, 0, 1080, 1920}},
        {900, 1280, {90, 0, 720, 1280}},  // letterboxed: bars left and right
    };
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("S", 0));
    GameObject& eye = rt.scenes().active()->create_object("Main Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position({1.5f, -2, -10});
    auto& camera = eye.add_component<Camera>();
    camera.orthographicSize = 5;
    ASSERT_EQ(Camera::main(), &camera);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output_w) + "x" + std::to_string(c.output_h));
        std::string error;
        auto r = render::Renderer::create_offscreen(c.output_w, c.output_h, &error);
        ASSERT_TRUE(r) << error;
        ASSERT_EQ(r->viewport(), c.viewport);
        Screen::set_size(int(c.viewport.w), int(c.viewport.h));
        EXPECT_EQ(camera.pixelWidth(), int(c.viewport.w));
        EXPECT_FLOAT_EQ(camera.aspect(), 9.f / 16.f);
        r->set_view({1.5f, -2}, camera.orthographicSize);

        const float w = c.viewport.w, h = c.viewport.h;
        for (const Vec2 s :
             {Vec2{0, 0}, Vec2{w, h}, Vec2{w / 2, h / 2}, Vec2{w * 0.1f, h * 0.8f}}) {
            const Vec3 world = camera.ScreenToWorldPoint({s.x, s.y, 10});
            const Vec2 drawn = r->screen_to_world(s);
            EXPECT_NEAR(world.x, drawn.x, 1e-4f);
            EXPECT_NEAR(world.y, drawn.y, 1e-4f);
            EXPECT_FLOAT_EQ(world.z, 0);
            const Vec3 back = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 1e-2f);
            EXPECT_NEAR(back.y, s.y, 1e-2f);
            EXPECT_NEAR(back.z, 10, 1e-5f);
        }
        // A box drawn where the camera says a pixel is lands on that pixel.
        const Vec3 target = camera.ScreenToWorldPoint({w * 0.25f, h * 0.75f, 0});
        r->begin_frame({0, 0, 0, 1});
        r->draw_box(target.xy(), {0.1f, 0.1f}, 0, {1, 0, 0, 1});
        EXPECT_TRUE(render_test::near(r->read_pixel(int(w * 0.25f), int(h * 0.75f)), {1, 0, 0, 1}));
        EXPECT_TRUE(
            render_test::near(r->read_pixel(int(w * 0.25f) + 20, int(h * 0.75f)), {0, 0, 0, 1}));
    }
    Screen::set_size(540, 960);
}

// A pointer far off the screen (a script's point beyond the float range of the world) is held
// one view's size beyond the edge of the view, never carried to infinity.
TEST(CameraScreen, PointsFarOffTheScreenAreHeldNearTheView) {
    Runtime rt{1};
    rt.activate_scene(std::make_unique<Scene>("S", 0));
    GameObject& eye = rt.scenes().active()->create_object("Main Camera");
    eye.transform().set_position({1.5f, -2, -10});
    auto& camera = eye.add_component<Camera>();
    camera.orthographicSize = 5;
    Screen::set_size(540, 960);
    const float half_w = 5 * 540.f / 960.f;
    const float far = std::numeric_limits<float>::max();
    const struct {
        Vec2 screen;
        Vec2 world;
    } cases[] = {
        {{far, far}, {1.5f + 3 * half_w, 13}},
        {{-far, -far}, {1.5f - 3 * half_w, -17}},
        {{std::numeric_limits<float>::infinity(), 480}, {1.5f + 3 * half_w, -2}},
        {{270, -1e30f}, {1.5f, -17}},
        {{600, 480}, {1.5f + half_w * 600 / 270 - half_w, -2}},  // past the edge, within reach
    };
    for (const auto& c : cases) {
        const Vec3 world = camera.ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
        EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.screen.x << ", " << c.screen.y;
    }
}

}  // namespace
