#pragma once
// Shows the confetti object one second (game time) after its own object is first shown, for
// the result panels that the scene starts hidden.
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>
#include <engine/core/sequence.hpp>

namespace game {

class ConfettiHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ConfettiPrefab;

    static constexpr double kDelaySeconds = 1.0;

    static void describe(engine::TypeBuilder<ConfettiHandler>& t);

    void Start() override;
    /// Waits kDelaySeconds, then shows ConfettiPrefab.
    engine::Sequence ShowConfetti();
};

}  // namespace game
