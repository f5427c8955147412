// Line casts and steps through the component layer, in a maze of 60 boxes built from game
// objects with BoxColliders: Physics::Linecast against Box2D's own closest-hit ray cast over
// the same boxes, and a frame of the game (the physics phase with a moving hand, and the two
// casts of the rope).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "maze.hpp"
#include "raw_ray_cast.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "physics/components/scene_physics.hpp"

namespace {

using namespace engine;

using bench::maze;
using bench::MazeBox;
constexpr float kDegrees = 180.0f / 3.14159265f;

struct Cast {
    Vec3 from, to;
};

std::vector<Cast> casts() {
    std::vector<Cast> result;
    for (const bench::Segment& s : bench::segments())
        result.push_back({Vec3(s.from, 0), Vec3(s.to, 0)});
    return result;
}

/// A running scene whose walls are the maze, one object each (scaled, turned, with a box).
struct MazeScene {
    Runtime rt{1};
    Scene* scene = nullptr;

    MazeScene() {
        install_physics(rt);
        rt.activate_scene(std::make_unique<Scene>("Maze", 0));
        scene = rt.scenes().active();
        int n = 0;
        for (const MazeBox& box : maze()) {
            GameObject& wall = scene->create_object("Wall" + std::to_string(n++));
            wall.transform().set_local_position({box.centre.x, box.centre.y, 0});
            wall.transform().set_local_rotation(Quat::from_z_degrees(box.angle * kDegrees));
            wall.transform().set_local_scale({box.size.x, box.size.y, 1});
            wall.add_component<BoxCollider>();
        }
        rt.run_frame(1 / 60.0f);
    }
};

void BM_PhysicsLinecastThroughComponents(benchmark::State& state) {
    MazeScene maze_scene;
    const std::vector<Cast> segments = casts();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Cast& c = segments[i++ % segments.size()];
        const auto hit = Physics::Linecast(c.from, c.to);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_PhysicsLinecastThroughComponents);

// The same casts on the scene's world without the component layer, to tell its share.
void BM_SceneWorldLinecast(benchmark::State& state) {
    MazeScene maze_scene;
    const physics::PhysicsWorld& world = physics::ScenePhysics::of(maze_scene.scene)->world();
    const std::vector<Cast> segments = casts();
    std::size_t i = 0;
    for (auto _ : state) {
        const Cast& c = segments[i++ % segments.size()];
        benchmark::DoNotOptimize(world.linecast(c.from.xy(), c.to.xy()));
    }
}
BENCHMARK(BM_SceneWorldLinecast);

void BM_RawBox2dRayCastSameBoxes(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    bench::add_maze_bodies(world);
    const std::vector<Cast> segments = casts();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Cast& c = segments[i++ % segments.size()];
        bench::ClosestHit hit;
        world.RayCast(&hit, b2Vec2(c.from.x, c.from.y), b2Vec2(c.to.x, c.to.y));
        hits += hit.fixture != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RawBox2dRayCastSameBoxes);

// One frame of play: the hand (a dynamic body) sweeps across the maze and back so contacts
// begin and end, the physics phase pushes, steps, pulls and delivers, and the rope casts from
// the hand to its anchor and to its last bend.
void BM_FrameStepAndTwoLinecasts(benchmark::State& state) {
    MazeScene maze_scene;
    GameObject& hand = maze_scene.scene->create_object("Hand");
    hand.transform().set_local_position({21, 21, 0});
    hand.transform().set_local_scale({0.5f, 0.5f, 1});
    hand.add_component<BoxCollider>();
    Rigidbody& body = hand.add_component<Rigidbody>();
    const Vec3 anchor{0, 0, 0}, bend{-21, 21, 0};
    int frame = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(frame++ % 240) / 240.0f;
        body.set_velocity({phase < 0.5f ? -20.0f : 20.0f, phase < 0.5f ? -5.0f : 5.0f});
        maze_scene.rt.run_frame(1 / 60.0f);
        const Vec3 at = hand.transform().position();
        benchmark::DoNotOptimize(Physics::Linecast(at, bend));
        benchmark::DoNotOptimize(Physics::Linecast(at, anchor));
    }
}
BENCHMARK(BM_FrameStepAndTwoLinecasts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
