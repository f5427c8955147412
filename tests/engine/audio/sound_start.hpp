#pragma once
// The sound device opens on a thread of its own: tests that look at what it found run frames of
// no time until the mixer has taken the result.
#include <chrono>
#include <thread>

#include "audio/audio_mixer.hpp"

namespace engine::testing {

/// False when the device is still opening after ten seconds.
inline bool wait_for_sound_start(AudioMixer& mixer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.starting()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer.advance(0);
    }
    return true;
}

}  // namespace engine::testing
