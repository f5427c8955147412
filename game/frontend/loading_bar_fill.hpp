#pragma once
// Fills the loading bar: advances the fill amount of the Image on its object from where the
// scene left it to full over `duration` seconds of real time, so the splash takes the same
// time whatever the game's time scale. The loading bar's label only reads the fill.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class LoadingBarFill : public engine::Component {
  public:
    /// Seconds from an empty bar to a full one.
    float duration = 1.5f;

    static void describe(engine::TypeBuilder<LoadingBarFill>& t);

    void Update() override;
};

}  // namespace game
