#pragma once
// A decoded sound file, shared by everything that plays it. The audio mixer that loaded it owns
// the decoded samples; the length stays readable after that mixer is gone.
#include <string>
#include <utility>

struct Mix_Chunk;

namespace engine {

class AudioMixer;

class SoundClip {
  public:
    const std::string& path() const { return path_; }
    float length_seconds() const { return length_seconds_; }

  private:
    friend class AudioMixer;
    SoundClip(std::string path, float length_seconds, Mix_Chunk* chunk, const AudioMixer* owner)
        : path_(std::move(path)), length_seconds_(length_seconds), chunk_(chunk), owner_(owner) {}

    std::string path_;
    float length_seconds_;
    Mix_Chunk* chunk_;  // null when nothing can play it
    const AudioMixer* owner_;
};

}  // namespace engine
