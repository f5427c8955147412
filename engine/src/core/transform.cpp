/*
 * Keeps position, rotation and scale relative to the parent, and works out world values by walking
 * up the parents on each call. Nothing is cached here, so the cost grows with depth. World setters
 * convert through the parent and then use the local setters, which also stamp the change.
 * version() lets a caller notice changes without comparing values.
 */
#include "engine/core/transform.hpp"

#include <atomic>

#include "engine/core/game_object.hpp"

namespace engine {
namespace {
// One counter for every transform: a transform's version is the newest stamp on its chain of
// parents, so it grows whenever any of them changes, and also when the object is re-parented.
std::uint64_t next_stamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    own_version_ = next_stamp();
}
void Transform::set_local_rotation(Quat q) {
    local_rotation_ = q;
    own_version_ = next_stamp();
}
void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    own_version_ = next_stamp();
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

Vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale().scaled(local_scale_) : local_scale_;
}

// Scale, then rotation, then translation; inverse_transform_point undoes them in the opposite
// order.
Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation().rotate(local.scaled(lossy_scale()));
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    const Vec3 s = lossy_scale();
    const Vec3 r = rotation().inverse().rotate(world - position());
    // An axis scaled to zero cannot be undone and gives 0 instead of a division by zero: 6 at
    // scale 2 becomes 3, at scale 0 it becomes 0.
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::set_position(Vec3 world) {
    const Transform* p = parent();
    set_local_position(p ? p->inverse_transform_point(world) : world);
}

void Transform::set_rotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    set_local_rotation(p ? p->rotation().inverse() * world : world);
}

// With an own stamp of 4 and a parent stamped 9 the result is 9.
std::uint64_t Transform::version() const {
    std::uint64_t v = own_version_;
    for (const Transform* p = parent(); p; p = p->parent())
        if (p->own_version_ > v) v = p->own_version_;
    return v;
}

}  // namespace engine
