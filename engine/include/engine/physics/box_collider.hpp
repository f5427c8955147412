#pragma once
// A box in the object's local space (x-y plane; rotation about z honoured, scale applied).
// Attached to an object with a Rigidbody (on itself or an ancestor) it moves with that body;
// otherwise it is static. Its layer is the object's layer. Disabling it ends its contacts
// with an exit.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class BoxCollider : public Component {
  public:
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
    /// A trigger reports contacts but does not block bodies.
    bool isTrigger = false;

    static void describe(TypeBuilder<BoxCollider>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
