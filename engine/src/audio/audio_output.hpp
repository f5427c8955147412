#pragma once
// The SDL_mixer session behind the audio mixer. With a sound device it plays; without one (or
// headless) it opens SDL's "dummy" driver instead, which plays nothing but lets SDL_mixer decode
// clips so their lengths are known exactly as they would be with a device. Landing on the dummy
// driver when asking for a device (SDL_AUDIODRIVER=dummy) counts as having no device.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

enum class AudioOutputMode {
    headless,
    device,
    /// The dummy driver treated as a device: it consumes samples in real time like a sound card,
    /// so tests can run the channel code on machines without one.
    dummy_device,
};

class AudioOutput {
  public:
    /// Sounds that can play at once. Silent runs keep the same limit so that they behave like
    /// runs with a device when many sounds overlap.
    static constexpr int voice_limit = 32;

    static std::unique_ptr<AudioOutput> open(AudioOutputMode mode);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// A real device is open: chunks play.
    bool audible() const { return audible_; }
    /// SDL_mixer is open (on a device or the dummy driver) and can decode WAV and OGG.
    bool can_decode() const { return mixer_open_; }
    /// Why clips cannot be decoded, when can_decode() is false.
    const std::string& decode_problem() const { return decode_problem_; }
    /// The duration of `bytes` of audio in the opened format.
    double seconds_of(std::uint32_t bytes) const;

  private:
    AudioOutput() = default;
    bool open_device(bool dummy);

    bool mixer_initialised_ = false;
    bool mixer_open_ = false;
    bool audible_ = false;
    int frequency_ = 0;
    int bytes_per_frame_ = 0;
    std::string decode_problem_;
};

}  // namespace engine
