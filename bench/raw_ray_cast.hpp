#pragma once
// The raw Box2D ray cast the physics benchmarks measure our line casts against: the callback
// that keeps the nearest fixture, as a plain Box2D user would write it.
#include <box2d/box2d.h>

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

}  // namespace bench
