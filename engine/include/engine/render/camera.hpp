#pragma once
// An orthographic camera looking down -z at the x-y plane. orthographicSize is half the
// visible height in world units; the aspect follows the screen (width / height).
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.12f, 0.14f, 0.2f, 1.0f};

    static void describe(TypeBuilder<Camera>& t) {
        t.setting("orthographicSize", &Camera::orthographicSize);
        t.setting("backgroundColor", &Camera::backgroundColor);
    }

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    /// Screen pixels (origin bottom-left, y up; z is the depth in front of the camera) to a
    /// world point. Depth 0 lands on the camera's own z.
    /// A screen point farther off the view than one view's size is held at that distance.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace engine
