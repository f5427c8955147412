#pragma once
// Two seconds (game time) after its object is first shown, eases the main camera's
// orthographic size so that the camera shows exactly targetWidth world units across,
// whatever the screen's shape.
#include <engine/core/component.hpp>
#include <engine/core/registry.hpp>
#include <engine/core/sequence.hpp>

namespace game {

class AdjustCameraSize : public engine::Component {
  public:
    float targetWidth = 10.0f;        // world units
    float transitionDuration = 1.0f;  // seconds of game time

    static constexpr double kDelaySeconds = 2.0;

    static void describe(engine::TypeBuilder<AdjustCameraSize>& t);

    void Start() override;
    engine::Sequence AdjustCameraSettingsSmooth();
};

}  // namespace game
