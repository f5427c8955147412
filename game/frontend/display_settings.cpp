/*
 * Plain setters for run-wide static values: they store what they are given, unchecked, and the two
 * numeric ones also write a debug line.
 */
#include "frontend/display_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace game {

void DisplaySettings::set_quality_level(int level) {
    quality_level_ = level;
    engine::log::debug("graphics quality level {}", level);
}

void DisplaySettings::set_target_frame_rate(int frames_per_second) {
    target_frame_rate_ = frames_per_second;
    engine::log::debug("target frame rate {}", frames_per_second);
}

void DisplaySettings::set_screen_never_sleeps(bool never) {
    screen_never_sleeps_ = never;
}

void DisplaySettings::reset() {
    // The literal 0 and false repeat the class's initialisers, so change both together.
    quality_level_ = 0;
    target_frame_rate_ = kDefaultFrameRate;
    screen_never_sleeps_ = false;
}

}  // namespace game
