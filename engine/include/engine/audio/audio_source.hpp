#pragma once
// Plays clips for its object. Headless (or without a sound device) nothing is heard, but
// isPlaying stays true for the clip's length of game time.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class AudioSource : public Component {
public:
    /// Scene setting: the clip's resource path.
    std::string clipPath;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    static void describe(TypeBuilder<AudioSource>& t);

    std::shared_ptr<const AudioClip> clip() const { return clip_; }
    void set_clip(std::shared_ptr<const AudioClip> c) { clip_ = std::move(c); }

    void Play();
    void Stop();
    bool isPlaying() const;
    /// Plays `clip` once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// Plays `clip` once, independent of any source.
    static void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume = 1.0f);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void report(nlohmann::json& out) const override;

private:
    std::shared_ptr<const AudioClip> clip_;
    std::uint64_t voice_ = 0;
};

}  // namespace engine
