#pragma once
// Fills the loading bar: advances the fill amount of the Image on its object from where the
// scene left it to full over `duration` seconds of real time, so the splash takes the same
// time whatever the game's time scale. On a brand-new install it takes `firstRunDuration`,
// long enough to read the privacy notice and press Accept. The loading bar's label only reads
// the fill.
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"

namespace game {

class LoadingBarFill : public engine::Component {
  public:
    /// Seconds from an empty bar to a full one.
    float duration = 1.5f;
    /// The same on a brand-new install ("FirstTimeInstallOnDevice" still 0 when the bar starts).
    float firstRunDuration = 4.0f;

    static void describe(engine::TypeBuilder<LoadingBarFill>& t);

    void Start() override;
    void Update() override;

  private:
    float seconds_ = 1.5f;  // the duration this bar fills in, chosen at its start
};

}  // namespace game
