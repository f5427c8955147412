/*
 * Adds the scene behaviours to the engine's global component registry, pairing each type with the
 * name string it is registered under.
 */
#include "gameplay/register_behaviours.hpp"

#include <engine/core/registry.hpp>

#include "gameplay/adjust_camera_size.hpp"
#include "gameplay/button_handler.hpp"
#include "gameplay/confetti_handler.hpp"
#include "gameplay/cover_camera_view.hpp"
#include "gameplay/enable_anim.hpp"
#include "gameplay/reset_transform.hpp"
#include "gameplay/rotate_body.hpp"
#include "gameplay/tutorial_handler.hpp"
#include "gameplay/ui_rotator.hpp"

namespace game {

void register_behaviours() {
    auto& registry = engine::Registry::global();
    // The string is independent of the C++ type name, so renaming a class leaves its registered
    // name unchanged until the string is edited too.
    registry.add<RotateBody>("RotateBody");
    registry.add<UIRotator>("UIRotator");
    registry.add<ResetTransform>("ResetTransform");
    registry.add<Tutorial_Handler>("Tutorial_Handler");
    registry.add<EnableAnim>("EnableAnim");
    registry.add<ConfettiHandler>("ConfettiHandler");
    registry.add<ButtonHandler>("ButtonHandler");
    registry.add<AdjustCameraSize>("AdjustCameraSize");
    registry.add<CoverCameraView>("CoverCameraView");
}

}  // namespace game
