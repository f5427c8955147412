#pragma once
// The raw Box2D ray cast the physics benchmarks measure our line casts against: the shared maze
// as plain static bodies, and the callback that keeps the nearest fixture, as a plain Box2D
// user would write them.
#include <box2d/box2d.h>

#include "maze.hpp"

namespace bench {

struct ClosestHit final : b2RayCastCallback {
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float at) override {
        fixture = f;
        point = p;
        normal = n;
        fraction = at;
        return at;
    }
};

/// Adds every box of the shared maze to `world` as a static body.
inline void add_maze_bodies(b2World& world) {
    for (const MazeBox& box : maze()) {
        b2BodyDef body;
        body.position.Set(box.centre.x, box.centre.y);
        body.angle = box.angle;
        b2PolygonShape shape;
        shape.SetAsBox(box.size.x / 2, box.size.y / 2);
        world.CreateBody(&body)->CreateFixture(&shape, 0);
    }
}

}  // namespace bench
