#pragma once
// The SDL_mixer session behind the audio mixer. Headless it opens nothing at all: silent runs
// take clip lengths from the files' headers, and an open device (even SDL's dummy one) would
// cost a mixing thread and a wait at exit. With a window it loads SDL2_mixer and opens the
// device on a thread of its own, started at once, so that the first frame waits for neither:
// until poll() has taken that thread's result the output is starting, and plays nothing. (Where
// there are no threads, the browser, it does the same at once and the first frame takes it.)
// Without the library or a device it stays silent, said in one info line. Landing on the dummy
// driver when asking for a device (SDL_AUDIODRIVER=dummy) counts as having no device.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/mixer_library.hpp"
#include "engine/core/log.hpp"

namespace engine {

enum class AudioOutputMode {
    headless,
    device,
    /// The dummy driver treated as a device: it consumes samples in real time like a sound card,
    /// so tests can run the channel code on machines without one.
    dummy_device,
};

/// Where the thread opening the device stands when it calls AudioStartOptions::on_step.
enum class AudioStartStep {
    before_loading,  // nothing loaded or opened yet
    device_opened,   // the device is open (or failed to), not yet handed to the game thread
};

struct AudioStartOptions {
    /// The soname SDL2_mixer is loaded by.
    const char* library = mixer_soname;
    /// Called on the opening thread at each step; `cancelled` turns true once the output is
    /// being destroyed. Tests hold the thread there to end a run in the middle of its start.
    std::function<void(AudioStartStep, const std::atomic<bool>& cancelled)> on_step;
};

class AudioDriverHint;

class AudioOutput {
  public:
    /// Sounds that can play at once. Silent runs keep the same limit so that they behave like
    /// runs with a device when many sounds overlap.
    static constexpr int voice_limit = 32;

    static std::unique_ptr<AudioOutput> open(AudioOutputMode mode, AudioStartOptions options = {});
    /// Tells a start still under way to stop at its next step and waits for it, then closes
    /// whatever it opened.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// The library is still being loaded or the device opened, or the result not yet taken.
    bool starting() const { return start_pending_; }
    /// Called from the game thread, once a frame: once the start has finished, takes its result,
    /// logs what it found (the device, or why the run is silent) and returns true, on that call
    /// only.
    bool poll();
    /// A real device is open: chunks play.
    bool audible() const { return audible_; }
    /// How long the start took, from open() to its end on the opening thread; 0 until poll()
    /// has taken it.
    double start_milliseconds() const { return start_milliseconds_; }
    /// SDL2_mixer's functions, while audible.
    const MixerLibrary& mix() const { return *library_; }

  private:
    /// What the opening thread found; read by the game thread only once `finished_` is set.
    struct Start {
        const MixerLibrary* library = nullptr;
        bool mixer_initialised = false;
        bool device_open = false;
        bool audible = false;
        std::vector<std::pair<log::Level, std::string>> lines;
        std::chrono::steady_clock::time_point ended;
    };

    AudioOutput() = default;
    void start(AudioOutputMode mode, const AudioStartOptions& options);
    bool open_device(const MixerLibrary& mix, bool dummy, std::string& problem);
    void take_start();
    void close_device();

    std::thread worker_;
    bool start_pending_ = false;  // a start was begun whose result poll() has not taken
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    Start start_;
    std::unique_ptr<AudioDriverHint> hint_;  // the dummy driver, while it is being opened
    std::chrono::steady_clock::time_point opened_at_;
    double start_milliseconds_ = 0;

    const MixerLibrary* library_ = nullptr;
    bool mixer_initialised_ = false;
    bool mixer_open_ = false;
    bool audible_ = false;
};

}  // namespace engine
