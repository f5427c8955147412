// Physics queries over every running scene's world (the active scene's, and the one of the
// objects kept across loads).
#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics.hpp"
#include "physics/components/scene_physics.hpp"

namespace engine {

using physics::ScenePhysics;

// Keeps the nearest hit over all running worlds. Their fractions can be compared because each
// world is given the same segment.
std::optional<RaycastHit> Physics::Linecast(Vec3 from, Vec3 to, LayerMask mask) {
    std::optional<physics::ColliderCast> best;
    ScenePhysics::for_each_running([&](const ScenePhysics& physics) {
        auto cast = physics.linecast(from.xy(), to.xy(), mask.bits);
        if (cast && (!best || cast->hit.fraction < best->hit.fraction)) best = cast;
    });
    if (!best) return std::nullopt;

    const float fraction = best->hit.fraction;
    std::optional<RaycastHit> hit(std::in_place);
    // The cast is flat, so z is taken from the line itself: from z 0 to z 10 at fraction 0.25 it
    // is 2.5. The distance below also uses the full length in three dimensions.
    hit->point = {best->hit.point.x, best->hit.point.y, from.z + (to.z - from.z) * fraction};
    hit->distance = (to - from).length() * fraction;
    if (BoxCollider* collider = best->collider) {
        hit->collider = collider;
        hit->game_object = &collider->game_object();
        hit->tag = collider->game_object().tag();
    }
    return hit;
}

// On a miss `hit` keeps its old contents, so read it only after a true result.
bool Physics::Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask) {
    auto found = Linecast(from, to, mask);
    if (!found) return false;
    hit = std::move(*found);
    return true;
}

Ref<BoxCollider> Physics::OverlapPoint(Vec2 point, LayerMask mask) {
    std::vector<physics::ColliderAtPoint> found;
    ScenePhysics::for_each_running(
        [&](const ScenePhysics& physics) { physics.colliders_at(point, mask.bits, found); });
    if (found.empty()) return {};
    const auto top =
        std::min_element(found.begin(), found.end(),
                         [](const physics::ColliderAtPoint& a, const physics::ColliderAtPoint& b) {
                             // The smallest z is on top. At equal z the higher serial wins, so of
                             // serials 4 and 9 the collider added later, 9, is returned.
                             return a.z < b.z || (a.z == b.z && a.serial > b.serial);
                         });
    return top->collider;
}

void Physics::SyncTransforms() {
    ScenePhysics::for_each_running([](ScenePhysics& physics) { physics.push_transforms(); });
}

}  // namespace engine
