// The rope's per-frame step in a level of 40 walls with a rope bent 6 times: drawing the path,
// the wrap cast (the newest bend is in sight) and the unwrap cast (a wall hides the bend before
// it), the input checks and the swipe test.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "gameplay/rope.hpp"

namespace {

using engine::Vec3;

constexpr int kWallLayer = 8;

struct WrappedLevel {
    engine::Runtime rt{1};
    game::Rope* rope = nullptr;
    std::vector<Vec3> path;

    WrappedLevel() {
        engine::install_physics(rt);
        auto scene = std::make_unique<engine::Scene>("Level01", 2);
        // An 8 x 5 grid of small walls around the anchor.
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 5; ++row) {
                engine::GameObject& wall = scene->create_object("Wall");
                wall.set_layer(kWallLayer);
                wall.transform().set_position({-7.0f + 2.0f * column, -4.0f + 2.0f * row, 0});
                wall.add_component<engine::BoxCollider>().size = {0.5f, 0.5f, 1};
            }
        engine::GameObject& line = scene->create_object("Line");
        auto& renderer = line.add_component<engine::LineRenderer>();
        engine::GameObject& hand = scene->create_object("Hand");
        const Vec3 hand_point{6, 5, 0};
        hand.transform().set_position(hand_point);
        hand.create_child("Visual")
            .create_child("Holder")
            .create_child("Sprite")
            .add_component<engine::SpriteRenderer>();
        auto owned = std::make_unique<game::Rope>();
        owned->player = &hand;
        owned->rope = &renderer;
        owned->collMask = engine::LayerMask{1u << kWallLayer};
        owned->minCollisionDistance = 0.12f;
        rope = static_cast<game::Rope*>(&hand.attach(std::move(owned)));
        rt.activate_scene(std::move(scene));
        rt.run_frame(1.0f / 60);

        // Anchor, six bends, tail. The hand sees the newest bend; the wall at (5, -4) hides the
        // one before it.
        path = {{0, 0, 0},     {-6, -5, 0}, {-6, 5, 0}, {0, 5.5f, 0},
                {3, -5.5f, 0}, {5, -5, 0},  {2, 5, 0},  hand_point};
        rope->set_ropePositions(path);
    }

    bool steady() const {
        return !engine::Physics::Linecast(path.back(), path[6], rope->collMask) &&
               engine::Physics::Linecast(path.back(), path[5], rope->collMask);
    }
};

void BM_RopeFrameStep(benchmark::State& state) {
    WrappedLevel level;
    if (!level.steady()) {
        state.SkipWithError("the level does not hold the rope still: check the wall layout");
        return;
    }
    for (auto _ : state) {
        level.rope->Update();
        benchmark::DoNotOptimize(level.rope->ropePositions().data());
    }
    if (level.rope->ropePositions() != level.path)
        state.SkipWithError("the path changed during the run");
}
BENCHMARK(BM_RopeFrameStep);

}  // namespace

BENCHMARK_MAIN();
