#pragma once
// A running scene for the small behaviours: a main camera, a canvas for buttons, frames of a
// sixtieth of a second, and presses fed at the start of the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <engine/anim/anim_system.hpp>
#include <engine/core/runtime.hpp>
#include <engine/core/scene.hpp>
#include <engine/render/camera.hpp>
#include <engine/render/screen.hpp>
#include <engine/ui/button.hpp>
#include <engine/ui/canvas.hpp>
#include <engine/ui/event_system.hpp>

#include "runtime_setup.hpp"

namespace game::test {

/// Puts the screen size back after a test that changed it (the size is shared by the run).
class ScreenSizeGuard {
  public:
    ScreenSizeGuard() : width_(engine::Screen::width()), height_(engine::Screen::height()) {}
    ~ScreenSizeGuard() { engine::Screen::set_size(width_, height_); }
    ScreenSizeGuard(const ScreenSizeGuard&) = delete;
    ScreenSizeGuard& operator=(const ScreenSizeGuard&) = delete;

  private:
    int width_, height_;
};

class BehavioursFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    ScreenSizeGuard screen_guard;
    engine::Runtime rt{1};
    engine::Camera* camera = nullptr;
    engine::GameObject* canvas_object = nullptr;
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        engine::Screen::set_size(540, 960);  // 9:16 portrait
        rt.activate_scene(std::make_unique<engine::Scene>("Level", 2));
        engine::GameObject& cam = scene().create_object("Main Camera");
        cam.set_tag("MainCamera");
        camera = &cam.add_component<engine::Camera>();
        canvas_object = &scene().create_object("Canvas");
        canvas = &canvas_object->add_component<engine::Canvas>();
        rt.hooks().input.add([this](engine::Runtime& r) {
            if (!pending_) return;
            auto events = std::move(pending_);
            pending_ = nullptr;
            events(r.input());
        });
        std::string error;
        if (!setup_runtime(rt, {}, error)) ADD_FAILURE() << error;
    }

    engine::Scene& scene() { return *rt.scenes().active(); }
    engine::GameObject& object(const std::string& name) { return scene().create_object(name); }

    void frame() { rt.run_frame(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs the frames of `seconds` of real time (rounded to whole frames).
    void run_seconds(double seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }

    /// A press and release at a canvas point, each in its own frame.
    void tap(engine::Vec2 canvas_point) {
        const engine::Vec2 at = canvas->to_screen(canvas_point);
        pending_ = [at](engine::Input& in) { in.pointer_down(at); };
        frame();
        pending_ = [at](engine::Input& in) { in.pointer_up(at); };
        frame();
    }

    /// A button of 200 x 100 canvas units centred at `at`, counting its clicks.
    engine::Button& add_button(engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                               int& clicks) {
        engine::GameObject& o = parent.create_child(name);
        o.transform().set_local_position(engine::Vec3(at));
        engine::Button& b = o.add_component<engine::Button>();
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }

  private:
    std::function<void(engine::Input&)> pending_;
};

}  // namespace game::test
