/*
 * Plays a short rumble of fixed strength and length on the first SDL haptic device that supports
 * it. The first vibration searches for a device, and later ones reuse it or fall back to a log
 * line.
 */
#include "device/haptics.hpp"

#include <SDL.h>
#include <SDL_haptic.h>

#include "backends/sdl/sdl_subsystems.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr float rumble_strength = 0.6f;
constexpr Uint32 rumble_ms = 120;

}  // namespace

Haptics::~Haptics() {
    // The device is closed before its subsystem, which is quit only if this object started it.
    if (device_) SDL_HapticClose(device_);
    if (subsystem_started_) quit_sdl_subsystem(SDL_INIT_HAPTIC);
}

void Haptics::open_device() {
    // Set before the attempt, so a failed search is not repeated on every vibration.
    tried_to_open_ = true;
    if (init_sdl_subsystem(SDL_INIT_HAPTIC) != 0) {
        log::info("no haptics: {}", SDL_GetError());
        return;
    }
    subsystem_started_ = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) {
            log::debug("haptic device {} does not open: {}", i, SDL_GetError());
            continue;
        }
        // A device is kept only if rumble is both supported and initialised; otherwise it is
        // closed and the next one is tried.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            device_ = haptic;
            log::info("vibrations on {}", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device");
            return;
        }
        SDL_HapticClose(haptic);
    }
    log::debug("no haptic device can rumble: vibrations are log lines");
}

void Haptics::vibrate_once() {
    if (!headless_ && !tried_to_open_) open_device();
    if (!device_) {
        log::debug("vibrate");
        return;
    }
    if (SDL_HapticRumblePlay(device_, rumble_strength, rumble_ms) != 0) {
        log::error("vibrate failed: {}", SDL_GetError());
    }
}

}  // namespace engine
