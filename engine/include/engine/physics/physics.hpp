#pragma once
// Queries of the active scene's physics world.
#include <optional>
#include <string>

#include "engine/core/layers.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class GameObject;
class BoxCollider;

struct RaycastHit {
    /// On the collider's surface; z interpolated along the cast.
    Vec3 point;
    /// From the cast's start.
    float distance = 0;
    Ref<GameObject> game_object;
    Ref<BoxCollider> collider;
    std::string tag;
};

class Physics {
  public:
    /// The closest collider on a layer of `mask` between `from` and `to`, under the rules of
    /// docs/physics.md: a box containing `from` is not hit, and a hit within 1e-4 of `to` is no
    /// obstruction (the rope's bends lie on surfaces and it casts toward them).
    static std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, LayerMask mask = {});
    /// Same, as Unity-style out parameter: true when something was hit.
    static bool Linecast(Vec3 from, Vec3 to, RaycastHit& hit, LayerMask mask = {});
    /// The topmost collider containing the point (used for pointer picking), or none: the one
    /// nearest the camera (lowest z, as the camera looks toward +z), then the latest enabled.
    static Ref<BoxCollider> OverlapPoint(Vec2 point, LayerMask mask = {});
    /// Queries see objects where the last physics phase left them (colliders enabled since
    /// are there at once). This brings in the transforms changed since then, for a query
    /// that must see an object moved earlier in the same frame.
    static void SyncTransforms();
};

}  // namespace engine
