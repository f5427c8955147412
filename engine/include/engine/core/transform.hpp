#pragma once
// Position, rotation and scale of a game object, local to its parent. World values are
// derived on demand from the chain of parents (hierarchies here are a few levels deep).
#include <cstdint>

#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& game_object() const { return *owner_; }
    Transform* parent() const;

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    void set_local_scale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale as the product of the scales up the chain (no shear).
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    /// Grows whenever this transform or one of its parents changes; physics uses it to know
    /// which bodies to move before a step.
    std::uint64_t version() const;

  private:
    void touch() { ++own_version_; }

    GameObject* owner_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    std::uint64_t own_version_ = 0;
};

}  // namespace engine
