#pragma once
// The engine's AudioClip: a resource path over the sound clip the audio mixer decoded.
#include <memory>
#include <string>
#include <utility>

#include "audio/sound_clip.hpp"
#include "engine/audio/audio_clip.hpp"

namespace engine {

class LoadedAudioClip final : public AudioClip {
  public:
    LoadedAudioClip(std::string resource_path, std::shared_ptr<const SoundClip> sound)
        : resource_path_(std::move(resource_path)), sound_(std::move(sound)) {}

    /// The resource path it was loaded by ("Sounds/Grab"), not the file.
    const std::string& path() const override { return resource_path_; }
    float length() const override { return sound_->length_seconds(); }
    const SoundClip& sound() const { return *sound_; }

  private:
    std::string resource_path_;
    std::shared_ptr<const SoundClip> sound_;
};

/// The decoded sound behind `clip`; null for clips made outside the engine.
inline const SoundClip* sound_of(const AudioClip& clip) {
    const auto* loaded = dynamic_cast<const LoadedAudioClip*>(&clip);
    return loaded ? &loaded->sound() : nullptr;
}

}  // namespace engine
