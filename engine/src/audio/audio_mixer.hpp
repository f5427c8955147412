#pragma once
// Plays sound clips. With a sound device, voices are SDL_mixer channels. Headless, or when no
// device opens, the mixer is silent but keeps time: a voice is "playing" for its clip's length
// of game time, as advanced by the loop, so game logic sees the same thing either way.
// The device opens on a thread of its own while the first frames run: until it is ready the
// mixer keeps time as a silent one and remembers what was asked, and on the first frame that
// finds the device ready each sound still playing by then starts on it from its beginning (a
// one-shot whose length has already gone by is dropped). A clip's length always comes from its
// file's header, so it is known at once.
// Call it from the game thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/audio_output.hpp"
#include "audio/sound_clip.hpp"
#include "engine/math/vec.hpp"

namespace engine {

enum class VoiceId : std::uint64_t { none = 0 };

class AudioMixer {
  public:
    static std::unique_ptr<AudioMixer> create(bool headless);
    /// Plays through SDL's dummy driver as if it were a sound card (it consumes samples in real
    /// time), so tests can run the channel code without one.
    static std::unique_ptr<AudioMixer> create_on_dummy_device(AudioStartOptions options = {});
    /// `mode`, with a library or steps of a test's choosing.
    static std::unique_ptr<AudioMixer> create(AudioOutputMode mode, AudioStartOptions options);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// False when headless, without a sound device, or while the device is still opening.
    bool audible() const;
    /// The device is still opening: sounds keep time silently and start on it once it is open.
    bool starting() const;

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

    /// Moves the mixer's clock on by one step of game time (seconds), once a frame; first starts
    /// the waiting sounds when the device has become ready.
    void advance(float game_dt);
    double clock_seconds() const { return clock_; }

  private:
    struct Voice {
        int channel = -1;    // SDL_mixer channel when audible
        double ends_at = 0;  // on the mixer's clock, when silent
        bool loop = false;
        float volume = 1;
        const SoundClip* waiting = nullptr;  // asked for before the device was ready
    };

    explicit AudioMixer(std::unique_ptr<AudioOutput> output);
    std::shared_ptr<SoundClip> decode(const std::string& path);
    /// Decodes the clip's samples for the open device; false (an error line) when they cannot be.
    bool decode_samples(SoundClip& clip);
    /// Starts `voice` on a free channel; false when none is free or SDL_mixer refuses.
    bool start_on_channel(VoiceId id, Voice& voice, const SoundClip& clip);
    /// The device has just become ready (or is known to be missing).
    void device_ready();
    /// Puts the sounds asked for before the device was ready on it (or, without one, lets them
    /// go on keeping time).
    void start_waiting_voices();
    const Voice* live_voice(VoiceId voice) const;
    void forget_finished_voices();

    std::unique_ptr<AudioOutput> output_;
    std::unordered_map<std::string, std::shared_ptr<SoundClip>> clips_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channel_owners_;  // which voice each channel plays, when audible
    std::uint64_t next_voice_ = 1;
    std::uint64_t frames_ = 0;  // advance calls, for the line saying when the device came
    double clock_ = 0;
    bool paused_ = false;
};

}  // namespace engine
