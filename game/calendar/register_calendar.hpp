#pragma once

namespace game {

/// Registers the daily reward calendar's component types with the scene loader.
void register_calendar_components();

}  // namespace game
