#pragma once
// A running scene with physics installed, built in code, stepped at a fixed 1/60 s, with
// helpers for boxes, bodies, the main camera and pointer input fed at the start of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/touch_drag.hpp"
#include "engine/render/camera.hpp"

namespace engine::physics_test {

inline constexpr float kFrame = 1.0f / 60.0f;

using Lines = std::vector<std::string>;

inline Lines sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline bool contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

/// Writes the contact and pointer hooks its object receives: "Hand: enter Wall".
class HookLog : public Component {
  public:
    explicit HookLog(std::vector<std::string>& lines) : lines_(&lines) {}

    std::function<void(HookLog&, const Collision&)> on_enter;

    void OnCollisionEnter(const Collision& other) override {
        write("enter " + other.name);
        if (on_enter) on_enter(*this, other);
    }
    void OnCollisionExit(const Collision& other) override { write("exit " + other.name); }
    void OnMouseDown() override { write("down"); }
    void OnMouseDrag() override { write("drag"); }
    void OnMouseUp() override { write("up"); }

  private:
    void write(const std::string& what) { lines_->push_back(name() + ": " + what); }
    std::vector<std::string>* lines_;
};

class PhysicsSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        install_physics(rt);
        rt.hooks().input.add([this](Runtime& r) {
            auto actions = std::exchange(input_actions_, {});
            for (auto& action : actions) action(r.input());
        });
        rt.activate_scene(std::make_unique<Scene>("Physics", 0));
        scene = rt.scenes().active();
    }

    /// An object at `position` whose unit box collider is scaled to `size`.
    GameObject& box(const std::string& name, Vec2 position, Vec2 size = {1, 1}, float z = 0) {
        GameObject& object = scene->create_object(name);
        object.transform().set_local_position({position.x, position.y, z});
        object.transform().set_local_scale({size.x, size.y, 1});
        object.add_component<BoxCollider>();
        return object;
    }
    Rigidbody& dynamic_box(const std::string& name, Vec2 position, Vec2 size = {1, 1}) {
        return box(name, position, size).add_component<Rigidbody>();
    }
    Rigidbody& kinematic_box(const std::string& name, Vec2 position, Vec2 size = {1, 1}) {
        GameObject& object = box(name, position, size);
        Rigidbody& body = object.add_component<Rigidbody>();
        body.SetKinematic(true);
        return body;
    }
    HookLog& log_hooks(GameObject& object) { return object.add_component<HookLog>(lines); }

    /// A main camera at z -10 showing 5 units above and below its centre.
    Camera& main_camera() {
        GameObject& object = scene->create_object("Main Camera");
        object.set_tag("MainCamera");
        object.transform().set_local_position({0, 0, -10});
        return object.add_component<Camera>();
    }
    Vec2 screen_of(Vec2 world) const {
        return Camera::main()->WorldToScreenPoint(Vec3(world, 0)).xy();
    }
    /// Pointer events take effect at the start of the next frame, as the backend feeds them.
    void pointer_down(Vec2 world) {
        const Vec2 at = screen_of(world);
        input_actions_.push_back([at](Input& in) { in.pointer_down(at); });
    }
    void pointer_move(Vec2 world) {
        const Vec2 at = screen_of(world);
        input_actions_.push_back([at](Input& in) { in.pointer_move(at); });
    }
    void pointer_up(Vec2 world) {
        const Vec2 at = screen_of(world);
        input_actions_.push_back([at](Input& in) { in.pointer_up(at); });
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) rt.run_frame(kFrame);
    }
    std::vector<std::string> take_lines() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;  // outlives the runtime, whose teardown may still write
    Runtime rt{1};
    Scene* scene = nullptr;

  private:
    std::vector<std::function<void(Input&)>> input_actions_;
};

}  // namespace engine::physics_test
