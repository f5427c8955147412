// A whole headless frame of a real level (the shipped Level03 with extra walls to 40): input,
// physics with the hand dragged through the maze, the rope's casts, the level's components
// and the interface, without drawing. Run with the outside services (Arg 1: remote
// configuration, consent, online services, once they have answered) and without (Arg 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/store/prefs.hpp"
#include "gameplay/rope.hpp"
#include "runtime_setup.hpp"
#include "services/ads_calling_manager.hpp"
#include "services/ads_manager.hpp"
#include "services/fire_base_initialization.hpp"
#include "services/gdpr_script.hpp"
#include "services/initialize_gaming_services.hpp"

namespace {

const std::string kContent = GRABLINE_CONTENT_DIR;

void BM_LevelFrame(benchmark::State& state) {
    engine::Runtime rt(7);
    rt.set_prefs(engine::Prefs::in_memory());
    game::RuntimeOptions setup;
    setup.engine.purpose = engine::RunPurpose::Headless;
    setup.content_dir = kContent;
    std::string error;
    const bool with_services = state.range(0) == 1;
    if (with_services) setup.services = platform::ServiceOptions{};
    if (!game::setup_runtime(rt, setup, error)) {
        state.SkipWithError(("cannot set the runtime up: " + error).c_str());
        return;
    }
    const auto& order = rt.scenes().build_order();
    const int index = rt.scenes().build_index_of("Level03");
    if (index < 0 || !rt.load_scene_now(order[static_cast<std::size_t>(index)], index, error)) {
        state.SkipWithError(("cannot load Level03: " + error).c_str());
        return;
    }
    // Fill the level up to 40 walls, out of the hand's way along the bottom and the sides.
    engine::Scene& scene = *rt.scenes().active();
    int walls = 0;
    const auto count_colliders = [&](const auto& self, const engine::GameObject& o) -> void {
        walls += static_cast<int>(o.get_components<engine::BoxCollider>().size());
        for (const auto& child : o.children()) self(self, *child);
    };
    for (auto& root : scene.roots()) count_colliders(count_colliders, *root);
    for (int i = 0; walls < 40; ++i, ++walls) {
        engine::GameObject& wall = scene.create_object("ExtraWall");
        wall.set_layer(8);
        wall.transform().set_position({-4.2f + 0.6f * static_cast<float>(i % 15),
                                       -6.6f - 0.3f * static_cast<float>(i / 15), 0});
        wall.add_component<engine::BoxCollider>().size = {0.2f, 0.2f, 1};
    }
    rt.run_frame(1.0f / 60);
    if (with_services) {
        // The splash's services object, given the time to hear from every service.
        engine::GameObject& services = scene.create_object("Services");
        services.add_component<game::adsManager>();
        services.add_component<game::FireBaseInitialization>();
        services.add_component<game::GDPRScript>();
        services.add_component<game::AdsCallingManager>();
        services.add_component<game::InitializeGamingServices>();
        for (int i = 0; i < 180; ++i) rt.run_frame(1.0f / 60);
    }

    engine::Camera* camera = engine::Camera::main();
    auto world_to_screen = [&](float x, float y) {
        return camera->WorldToScreenPoint({x, y, 0}).xy();
    };
    // The hand goes up the left corridor and back, forever, with the press held.
    const engine::Vec2 start = world_to_screen(-3.4f, -4.0f);
    bool pressed = false;
    long frame = 0;
    rt.hooks().input.add([&](engine::Runtime& r) {
        const float t = static_cast<float>(frame % 240) / 240.0f;
        const float y = -4.0f + 3.0f * std::sin(t * 6.2831853f) * 0.5f + 1.5f;
        const engine::Vec2 p = world_to_screen(-3.4f, y);
        if (!pressed) {
            r.input().pointer_down(start);
            pressed = true;
        } else {
            r.input().pointer_move(p);
        }
    });
    for (auto _ : state) {
        ++frame;
        rt.run_frame(1.0f / 60);
    }
    const auto& rope = game::Rope::_instance;
    state.counters["bends"] = rope ? static_cast<double>(rope->ropePositions().size()) - 2 : -1;
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("services")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
