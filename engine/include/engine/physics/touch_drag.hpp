#pragma once
// Drags its object's dynamic body with the finger or mouse: while a press that began on the
// object's collider is held, each physics step sets the body's velocity toward the pointer's
// world point minus the offset of the press. It never writes the position: the body moves only
// by velocity, so walls stop it (continuous collision: it cannot tunnel through a thin one) and
// it slides along them. Destroying it stops dragging.
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class TouchDrag : public Component {
  public:
    /// How fast the body closes the gap: velocity = gap * followRate (per second).
    float followRate = 30.0f;
    /// Upper bound of the drag speed, world units per second.
    float maxSpeed = 60.0f;

    static void describe(TypeBuilder<TouchDrag>& t);

    bool is_dragging() const { return dragging_; }
    /// The pointer's world point minus the object's position when the press began.
    Vec2 grab_offset() const { return grab_offset_; }
    /// Where the drag pulls the body now: the pointer's world point minus the grab offset;
    /// nothing while not dragging or without a main camera.
    std::optional<Vec2> target() const;

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnDisable() override;

    /// Called by the physics system before every step.
    void apply_drag(float step_dt);

  private:
    void stop_dragging();

    bool dragging_ = false;
    Vec2 grab_offset_;
};

}  // namespace engine
