#pragma once
// The SDL_mixer session behind the audio mixer. With a sound device it plays. Headless, or when
// no device opens, it opens nothing at all: silent runs take clip lengths from the files'
// headers, and an open device (even SDL's dummy one) would cost a mixing thread and a wait at
// exit. Landing on the dummy driver when asking for a device (SDL_AUDIODRIVER=dummy) counts as
// having no device.
#include <cstdint>
#include <memory>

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
    /// The duration of `bytes` of audio in the opened format.
    double seconds_of(std::uint32_t bytes) const;

  private:
    AudioOutput() = default;
    bool open_device(bool dummy);
    void close_device();

    bool mixer_initialised_ = false;
    bool mixer_open_ = false;
    bool audible_ = false;
    int frequency_ = 0;
    int bytes_per_frame_ = 0;
};

}  // namespace engine
