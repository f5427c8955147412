// The rope's per-frame step in a level of 40 walls while the hand sweeps to and fro past a wall:
// each sweep wraps the rope round the wall's corner (a cast that hits, a bend added) and
// unwraps it on the way back (the bend before is in sight again), besides drawing the path,
// the input checks and the swipe test. The scene holds only the walls, the line and the hand,
// so the frame around the rope costs little.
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
        hand.transform().set_position(sweep_at(0));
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
        rope->set_ropePositions({{0, 0, 0}, sweep_at(0)});
        this->hand = &hand;
    }

    /// Along y = -5 from below the anchor to x = 2.5 and back: the line to the anchor crosses
    /// the walls at (1, -2) and (1, -4) on the way.
    static Vec3 sweep_at(long step) {
        const float t = static_cast<float>(step % kSweepSteps) / kSweepSteps;
        const float x = 2.5f * (t < 0.5f ? 2 * t : 2 - 2 * t);
        return {x, -5, 0};
    }

    static constexpr long kSweepSteps = 120;
    engine::GameObject* hand = nullptr;
};

void BM_RopeFrameStep(benchmark::State& state) {
    WrappedLevel level;
    long step = 0;
    long wraps = 0, unwraps = 0;
    std::size_t points = level.rope->ropePositions().size();
    for (auto _ : state) {
        level.hand->transform().set_position(WrappedLevel::sweep_at(++step));
        // A whole frame, so the one-frame wait after each new bend ends as in play.
        level.rt.run_frame(1.0f / 60);
        const std::size_t now = level.rope->ropePositions().size();
        wraps += now > points;
        unwraps += now < points;
        points = now;
        benchmark::DoNotOptimize(level.rope->ropePositions().data());
    }
    const double sweeps = static_cast<double>(step) / WrappedLevel::kSweepSteps;
    if (sweeps >= 1 && (wraps == 0 || unwraps == 0))
        state.SkipWithError("the sweep neither wraps nor unwraps: check the wall layout");
    state.counters["wraps_per_sweep"] = sweeps > 0 ? static_cast<double>(wraps) / sweeps : 0;
    state.counters["unwraps_per_sweep"] = sweeps > 0 ? static_cast<double>(unwraps) / sweeps : 0;
}
BENCHMARK(BM_RopeFrameStep);

}  // namespace

BENCHMARK_MAIN();
