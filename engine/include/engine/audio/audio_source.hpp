#pragma once
// Plays clips for its object. Headless (or without a sound device) nothing is heard, but
// isPlaying stays true for the clip's length of game time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class AudioSource : public Component {
  public:
    /// Scene setting: the clip's resource path.
    std::string clipPath;
    /// 0 to 1; a change reaches the sound already playing on the next frame.
    float volume = 1.0f;
    bool loop = false;
    /// Plays the clip whenever the source becomes active and enabled.
    bool playOnAwake = false;

    static void describe(TypeBuilder<AudioSource>& t);

    std::shared_ptr<const AudioClip> clip() const { return clip_; }
    void set_clip(std::shared_ptr<const AudioClip> c) { clip_ = std::move(c); }

    /// Starts the clip from its beginning, cutting off what Play started before.
    void Play();
    /// Ends what Play started (one-shots play on).
    void Stop();
    /// What Play started is still sounding; one-shots do not count.
    bool isPlaying() const;
    /// The volume the sound Play started was last given (at its start, then by the frame's
    /// update after a change of `volume`); 0 when nothing is playing.
    float playing_volume() const { return isPlaying() ? voice_volume_ : 0.0f; }
    /// Plays `clip` once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// Plays `clip` once, independent of any source.
    static void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position,
                                float volume = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    /// False, with a debug line, when this source may not start a sound now.
    bool can_start(const char* what) const;
    void stop_every_voice();

    std::shared_ptr<const AudioClip> clip_;
    std::uint64_t voice_ = 0;
    float voice_volume_ = 0;  // what the voice was last given
    std::vector<std::uint64_t> one_shot_voices_;
};

}  // namespace engine
