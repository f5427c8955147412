#pragma once
// A running scene with one canvas, pointer events fed at the start of the next frame, and
// buttons that count their clicks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ui_test {

using namespace engine;

/// Puts the screen size back after a test that changed it (Screen is shared by the run).
class ScreenSizeGuard {
  public:
    ScreenSizeGuard() : width_(Screen::width()), height_(Screen::height()) {}
    ~ScreenSizeGuard() { Screen::set_size(width_, height_); }
    ScreenSizeGuard(const ScreenSizeGuard&) = delete;
    ScreenSizeGuard& operator=(const ScreenSizeGuard&) = delete;

  private:
    int width_, height_;
};

/// A child of `parent` with a RectTransform set as given.
inline RectTransform& add_rect(GameObject& parent, const std::string& name, Vec2 anchor_min,
                               Vec2 anchor_max, Vec2 anchored_position, Vec2 size_delta,
                               Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform& rt = parent.create_child(name).add_component<RectTransform>();
    rt.anchorMin = anchor_min;
    rt.anchorMax = anchor_max;
    rt.anchoredPosition = anchored_position;
    rt.sizeDelta = size_delta;
    rt.pivot = pivot;
    return rt;
}

inline void place(GameObject& o, Vec2 canvas_position, Vec2 scale = {1, 1}) {
    o.transform().set_local_position(Vec3(canvas_position));
    o.transform().set_local_scale({scale.x, scale.y, 1});
}

class UiFixture : public ::testing::Test {
  protected:
    ScreenSizeGuard screen_guard;
    Runtime rt{1};
    GameObject* canvas_object = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        // 540 px for 1080 canvas units: half a pixel per unit.
        Screen::set_size(540, 960);
        auto scene = std::make_unique<Scene>("Ui", 0);
        canvas_object = &scene->create_object("Canvas");
        canvas = &canvas_object->add_component<Canvas>();
        rt.activate_scene(std::move(scene));
        rt.hooks().input.add([this](Runtime& r) {
            if (!pending_) return;
            auto events = std::move(pending_);
            pending_ = nullptr;
            events(r.input());
        });
        install_ui(rt);
    }

    Scene& scene() { return *rt.scenes().active(); }

    /// A button of `size` canvas units at `position` (canvas units) under `parent` whose
    /// clicks add to `clicks`.
    Button& add_button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size,
                       int& clicks) {
        GameObject& o = parent.create_child(name);
        place(o, position);
        Button& b = o.add_component<Button>();
        b.size = size;
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }
    Image& add_image(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject& o = parent.create_child(name);
        place(o, position);
        Image& image = o.add_component<Image>();
        image.size = size;
        return image;
    }

    /// Runs one frame whose input phase applies `events`.
    void frame(std::function<void(Input&)> events = nullptr) {
        pending_ = std::move(events);
        rt.run_frame(1 / 60.0f);
    }
    void press(Vec2 canvas_point) {
        const Vec2 at = canvas->to_screen(canvas_point);
        frame([at](Input& in) { in.pointer_down(at); });
    }
    void release(Vec2 canvas_point) {
        const Vec2 at = canvas->to_screen(canvas_point);
        frame([at](Input& in) { in.pointer_up(at); });
    }
    /// Moves the held pointer (canvas units).
    void move_to(Vec2 canvas_point) {
        const Vec2 at = canvas->to_screen(canvas_point);
        frame([at](Input& in) { in.pointer_move(at); });
    }
    /// Press and release at the same place, a frame apart.
    void click(Vec2 canvas_point) {
        press(canvas_point);
        release(canvas_point);
    }

  private:
    std::function<void(Input&)> pending_;
};

}  // namespace ui_test
