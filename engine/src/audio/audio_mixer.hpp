#pragma once
// Plays sound clips. With a sound device, voices are SDL_mixer channels. Headless, or when no
// device opens, the mixer is silent but keeps time: a voice is "playing" for its clip's length
// of game time, as advanced by the loop, so game logic sees the same thing either way.
// Call it from the game thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/sound_clip.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class AudioOutput;

enum class VoiceId : std::uint64_t { none = 0 };

class AudioMixer {
  public:
    static std::unique_ptr<AudioMixer> create(bool headless);
    /// Plays through SDL's dummy driver as if it were a sound card (it consumes samples in real
    /// time), so tests can run the channel code without one.
    static std::unique_ptr<AudioMixer> create_on_dummy_device();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// False when headless or without a sound device.
    bool audible() const;

    /// A WAV or OGG file, loaded once per path. Null, with an error line naming the file, when
    /// it is missing or cannot be decoded.
    std::shared_ptr<const SoundClip> load_clip(const std::string& path);

    /// Volumes run from 0 to 1 (clamped). Returns VoiceId::none when all voices are busy (a
    /// debug line) or the clip was loaded by another mixer (an error line).
    VoiceId play(const SoundClip& clip, float volume, bool loop);
    void play_one_shot(const SoundClip& clip, float volume);
    /// Plays at `volume` wherever the position is: sounds are not panned.
    void play_at(const SoundClip& clip, Vec3 position, float volume);

    void stop(VoiceId voice);
    void stop_all();
    /// False for VoiceId::none, stopped or finished voices, and voices whose channel has since
    /// gone to another sound.
    bool is_playing(VoiceId voice) const;
    void set_volume(VoiceId voice, float volume);
    /// The voice's volume, 0 when it is not playing.
    float volume(VoiceId voice) const;

    /// While paused nothing is heard and the clock holds, so every voice picks up where it was.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    /// Moves the mixer's clock on by one step of game time (seconds).
    void advance(float game_dt);
    double clock_seconds() const { return clock_; }

  private:
    struct Voice {
        int channel = -1;    // SDL_mixer channel when audible
        double ends_at = 0;  // on the mixer's clock, when silent
        bool loop = false;
        float volume = 1;
    };

    explicit AudioMixer(std::unique_ptr<AudioOutput> output);
    std::shared_ptr<SoundClip> decode(const std::string& path);
    const Voice* live_voice(VoiceId voice) const;
    void forget_finished_voices();

    std::unique_ptr<AudioOutput> output_;
    std::unordered_map<std::string, std::shared_ptr<SoundClip>> clips_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channel_owners_;  // which voice each channel plays, when audible
    std::uint64_t next_voice_ = 1;
    double clock_ = 0;
    bool paused_ = false;
};

}  // namespace engine
