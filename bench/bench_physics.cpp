// The physics world in a maze of 60 boxes, as the game uses it each frame: our line cast against
// Box2D's own closest-hit ray cast over the same boxes, and one step plus two casts.
#include "physics/physics_world.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "maze.hpp"
#include "raw_ray_cast.hpp"

namespace {

using engine::Vec2;
using namespace engine::physics;

using bench::maze;
using bench::MazeBox;
using bench::segments;
using SegmentPair = bench::Segment;

PhysicsWorld our_maze() {
    PhysicsWorld world{Vec2{}};
    std::uint64_t user = 1;
    for (const MazeBox& box : maze()) {
        BodyDef body;
        body.position = box.centre;
        body.angle = box.angle;
        body.user = user;
        BoxShapeDef shape;
        shape.size = box.size;
        shape.user = user++;
        world.add_box(world.create_body(body), shape);
    }
    return world;
}

void BM_Linecast(benchmark::State& state) {
    const PhysicsWorld world = our_maze();
    const std::vector<SegmentPair> casts = segments();
    std::size_t i = 0;
    for (auto _ : state) {
        const SegmentPair& s = casts[i++ % casts.size()];
        benchmark::DoNotOptimize(world.linecast(s.from, s.to));
    }
}
BENCHMARK(BM_Linecast);

void BM_Box2dRayCastClosest(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    bench::add_maze_bodies(world);
    const std::vector<SegmentPair> casts = segments();
    std::size_t i = 0;
    for (auto _ : state) {
        const SegmentPair& s = casts[i++ % casts.size()];
        bench::ClosestHit hit;
        world.RayCast(&hit, b2Vec2(s.from.x, s.from.y), b2Vec2(s.to.x, s.to.y));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Box2dRayCastClosest);

// A frame of the game: the hand (dynamic, tied to the anchor at the origin) moves, the world
// steps, and the rope casts from the hand to its last fixed point and to the one before.
void BM_StepAndTwoCasts(benchmark::State& state) {
    PhysicsWorld world = our_maze();
    BodyDef hand_def;
    hand_def.type = BodyType::dynamic_body;
    hand_def.position = {21, 21};
    hand_def.gravity_scale = 0;
    const BodyId hand = world.create_body(hand_def);
    BoxShapeDef hand_box;
    hand_box.size = {0.5f, 0.5f};
    world.add_box(hand, hand_box);
    const Vec2 anchor{0, 0}, bend{-21, 21};
    int frame = 0;
    for (auto _ : state) {
        // Sweep the hand across the maze and back so contacts begin and end.
        const float phase = static_cast<float>(frame++ % 240) / 240.0f;
        world.set_linear_velocity(hand,
                                  {phase < 0.5f ? -20.0f : 20.0f, phase < 0.5f ? -5.0f : 5.0f});
        world.step_fixed(kDefaultFixedStep);
        const Vec2 at = world.transform(hand).position;
        benchmark::DoNotOptimize(world.linecast(at, bend));
        benchmark::DoNotOptimize(world.linecast(at, anchor));
        benchmark::DoNotOptimize(world.take_contacts());
    }
}
BENCHMARK(BM_StepAndTwoCasts);

}  // namespace

BENCHMARK_MAIN();
