#pragma once
// A running scene with one animated object, and states written as scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine::test {

/// States never hold references, so nothing may be deferred while reading them.
class NoReferences : public LoadContext {
  public:
    void defer_object(const std::string& path, std::function<void(GameObject*)>) override {
        throw std::logic_error("unexpected object reference " + path);
    }
    void defer_component(const std::string& path, const std::string&,
                         std::function<void(Component*)>) override {
        throw std::logic_error("unexpected component reference " + path);
    }
};

inline std::vector<AnimatorState> states_from(const std::string& text) {
    NoReferences ctx;
    std::vector<AnimatorState> states;
    FieldCodec<std::vector<AnimatorState>>::load(states, nlohmann::json::parse(text), ctx);
    return states;
}

struct AnimatorFixture : ::testing::Test {
    // Frames of a quarter second keep every clock value exact in float.
    static constexpr float kDt = 0.25f;

    Runtime rt{1};
    Scene* scene = nullptr;
    GameObject* object = nullptr;

    void SetUp() override {
        rt.activate_scene(std::make_unique<Scene>("Anim", 0));
        scene = rt.scenes().active();
        object = &scene->create_object("Panel");
    }

    Animator& animate(const std::string& states_json, const std::string& default_state = "") {
        Animator& a = object->add_component<Animator>();
        a.states = states_from(states_json);
        a.defaultState = default_state;
        return a;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.run_frame(kDt);
    }

    Vec3 position() const { return object->transform().local_position(); }
};

}  // namespace engine::test
