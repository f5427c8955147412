#include "audio/audio_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "backends/host.hpp"
#include "backends/sdl/sdl_subsystems.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int wanted_frequency = 44100;
constexpr int wanted_channels = 2;
constexpr int buffer_frames = 1024;
constexpr const char* dummy_driver = "dummy";

/// Sends what is written to the process's standard error to a temporary file until finish(),
/// which puts the stream back and returns the text. Without a temporary file it captures nothing.
class StderrCapture {
  public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string finish() {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char buffer[512];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return text;
    }

  private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

/// Gives back the audio subsystem taken for a device that did not open. SDL's ALSA backend
/// watches for new cards on a thread that sleeps in 100 ms steps, and quitting the subsystem
/// waits for it to wake: up to 100 ms, which a short run would then wait for at exit. So after a
/// failed open (a machine with ALSA but no card) one such subsystem is kept, idle, until the
/// process ends, as SDL programs that never call SDL_Quit keep theirs.
void release_audio_subsystem(bool after_a_failed_open) {
    static std::atomic<bool> one_kept{false};
    if (after_a_failed_open && !one_kept.exchange(true)) return;
    quit_sdl_subsystem(SDL_INIT_AUDIO);
}

}  // namespace

/// Sets SDL's audio driver hint to the dummy driver over any SDL_AUDIODRIVER in the environment
/// for the lifetime of the object, then puts back what was there. Made and undone on the game
/// thread, around the whole start.
class AudioDriverHint {
  public:
    AudioDriverHint() {
        const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const char* from_environment = SDL_getenv(SDL_HINT_AUDIODRIVER);
        // A value from the environment comes back by itself once the hint is reset.
        if (old && !(from_environment && SDL_strcmp(old, from_environment) == 0)) old_ = old;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, dummy_driver, SDL_HINT_OVERRIDE);
    }
    ~AudioDriverHint() {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (old_) SDL_SetHint(SDL_HINT_AUDIODRIVER, old_->c_str());
    }
    AudioDriverHint(const AudioDriverHint&) = delete;
    AudioDriverHint& operator=(const AudioDriverHint&) = delete;

  private:
    std::optional<std::string> old_;
};

std::unique_ptr<AudioOutput> AudioOutput::open(AudioOutputMode mode, AudioStartOptions options) {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    if (mode == AudioOutputMode::headless) return output;  // nothing to hear: open nothing
    if (mode == AudioOutputMode::dummy_device) output->hint_ = std::make_unique<AudioDriverHint>();
    AudioOutput* self = output.get();
    self->opened_at_ = std::chrono::steady_clock::now();
    self->start_pending_ = true;
    if (!host::has_threads()) {
        // The first frame takes the result as it would from the thread.
        self->start(mode, options);
        self->start_.ended = std::chrono::steady_clock::now();
        self->finished_.store(true, std::memory_order_release);
        return output;
    }
    try {
        self->worker_ = std::thread([self, mode, options = std::move(options)] {
            host::name_this_thread("sound start");
            self->start(mode, options);
            self->start_.ended = std::chrono::steady_clock::now();
            SDL_TLSCleanup();  // SDL keeps its error text per thread, freed only when told
            self->finished_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        self->start_pending_ = false;
        self->hint_.reset();
        log::info("no sound: its start-up thread cannot be made ({}): playing silently", e.what());
    }
    return output;
}

void AudioOutput::start(AudioOutputMode mode, const AudioStartOptions& options) {
    // Runs on the opening thread; writes only start_ until finished_ is set.
    const auto go_on = [&](AudioStartStep step) {
        if (options.on_step) options.on_step(step, cancelled_);
        return !cancelled_.load();
    };
    const auto line = [this](log::Level level, std::string text) {
        start_.lines.emplace_back(level, std::move(text));
    };
    if (!go_on(AudioStartStep::before_loading)) return;

    std::string problem;
    const MixerLibrary* mix = load_mixer_library(&problem, options.library);
    if (!mix) {
        line(log::Level::info, "no sound library: playing silently (" + problem + ")");
        return;
    }
    start_.library = mix;
    const int ogg = mix->init(MIX_INIT_OGG);
    start_.mixer_initialised = true;
    if ((ogg & MIX_INIT_OGG) == 0)
        line(log::Level::info, std::string("OGG sounds cannot be decoded: ") + SDL_GetError());

    if (mode == AudioOutputMode::dummy_device) {
        start_.device_open = open_device(*mix, /*dummy=*/true, problem);
        if (!start_.device_open)
            line(log::Level::error, "SDL's dummy audio driver does not open: " + problem);
        start_.audible = start_.device_open;
        go_on(AudioStartStep::device_opened);
        return;
    }

    std::string library_lines;
    {
        // Sound libraries probing for a card that is not there write their own lines straight
        // to the terminal; the one line below says it all. (The log keeps its own copy of the
        // terminal, so the game thread's lines meanwhile are not caught here.)
        StderrCapture quiet;
        start_.device_open = open_device(*mix, /*dummy=*/false, problem);
        library_lines = quiet.finish();
    }
    if (!library_lines.empty()) line(log::Level::debug, "the sound library said: " + library_lines);
    if (!start_.device_open) {
        line(log::Level::info, "no sound device: playing silently (" + problem + ")");
    } else if (SDL_strcmp(SDL_GetCurrentAudioDriver(), dummy_driver) == 0) {
        // Nobody hears it, and its thread would only cost time, up to the wait at exit.
        mix->close_audio();
        quit_sdl_subsystem(SDL_INIT_AUDIO);
        start_.device_open = false;
        line(log::Level::info, "no sound device: playing silently (SDL's dummy audio driver)");
    } else {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        mix->query_spec(&frequency, &format, &channels);
        start_.audible = true;
        line(log::Level::info, std::string("sound on ") + SDL_GetCurrentAudioDriver() + " (" +
                                   std::to_string(frequency) + " Hz)");
    }
    go_on(AudioStartStep::device_opened);
}

bool AudioOutput::open_device(const MixerLibrary& mix, bool dummy, std::string& problem) {
    if (init_sdl_subsystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return false;
    }
    if (dummy && SDL_strcmp(SDL_GetCurrentAudioDriver(), dummy_driver) != 0) {
        // Someone else keeps the audio subsystem up on a driver that has just failed.
        problem = std::string("the audio subsystem is held open on the \"") +
                  SDL_GetCurrentAudioDriver() + "\" driver";
        quit_sdl_subsystem(SDL_INIT_AUDIO);
        return false;
    }
    if (mix.open_audio(wanted_frequency, MIX_DEFAULT_FORMAT, wanted_channels, buffer_frames) != 0) {
        problem = SDL_GetError();  // before quitting the subsystem clears it
        release_audio_subsystem(/*after_a_failed_open=*/!dummy);
        return false;
    }
    mix.allocate_channels(voice_limit);
    return true;
}

bool AudioOutput::poll() {
    if (!start_pending_ || !finished_.load(std::memory_order_acquire)) return false;
    take_start();
    return true;
}

void AudioOutput::take_start() {
    if (worker_.joinable()) worker_.join();
    start_pending_ = false;
    hint_.reset();
    library_ = start_.library;
    mixer_initialised_ = start_.mixer_initialised;
    mixer_open_ = start_.device_open;
    audible_ = start_.audible;
    start_milliseconds_ =
        std::chrono::duration<double, std::milli>(start_.ended - opened_at_).count();
    for (const auto& [level, text] : start_.lines) log::write(level, text);
    start_.lines.clear();
}

void AudioOutput::close_device() {
    if (!mixer_open_) return;
    library_->halt_channel(-1);
    library_->close_audio();
    quit_sdl_subsystem(SDL_INIT_AUDIO);
    mixer_open_ = false;
    audible_ = false;
}

AudioOutput::~AudioOutput() {
    cancelled_.store(true);
    if (start_pending_) take_start();
    close_device();
    if (mixer_initialised_) library_->quit();
}

}  // namespace engine
