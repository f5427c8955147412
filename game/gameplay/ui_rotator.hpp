#pragma once
// Spins its object about its own z axis (loading wheels, confetti pieces).
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class UIRotator : public engine::Component {
  public:
    float rotationSpeed = 100.0f;  // degrees per second

    static void describe(engine::TypeBuilder<UIRotator>& t);

    void Update() override;
};

}  // namespace game
