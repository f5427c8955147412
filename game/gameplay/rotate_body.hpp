#pragma once
// Spins its object about its own x, y and z axes at set rates (degrees per second, times Speed).
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class RotateBody : public engine::Component {
  public:
    float Speed = 0.0f;
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    static void describe(engine::TypeBuilder<RotateBody>& t);

    void Update() override;
};

}  // namespace game
