#pragma once

namespace game {

/// Registers the ad, consent and analytics components with the engine's registry.
void register_services_components();

}  // namespace game
