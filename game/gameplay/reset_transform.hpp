#pragma once
// Eases its object's local position towards a fixed point once switched on. The rope switches
// it on when the hand grabs the goal; nothing switches it off again.
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>

namespace game {

class ResetTransform : public engine::Component {
  public:
    bool DoLerping = false;
    float lerpSpeed = 5.0f;
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    static void describe(engine::TypeBuilder<ResetTransform>& t);

    void Update() override;
};

}  // namespace game
