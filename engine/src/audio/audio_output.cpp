#include "audio/audio_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int wanted_frequency = 44100;
constexpr int wanted_channels = 2;
constexpr int buffer_frames = 1024;
constexpr const char* dummy_driver = "dummy";

/// Sets an SDL hint for the lifetime of the object, over any SDL_AUDIODRIVER in the environment,
/// then puts back what was there.
class ScopedHint {
  public:
    ScopedHint(const char* name, const char* value) : name_(name) {
        const char* old = SDL_GetHint(name);
        const char* from_environment = SDL_getenv(name);
        // A value from the environment comes back by itself once the hint is reset.
        if (old && !(from_environment && SDL_strcmp(old, from_environment) == 0)) old_ = old;
        SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE);
    }
    ~ScopedHint() {
        SDL_ResetHint(name_);
        if (old_) SDL_SetHint(name_, old_->c_str());
    }
    ScopedHint(const ScopedHint&) = delete;
    ScopedHint& operator=(const ScopedHint&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

/// Sends what is written to the process's standard error to a temporary file until finish(),
/// which puts the stream back and returns the text. Without a temporary file it captures nothing.
class StderrCapture {
  public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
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

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(AudioOutputMode mode) {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    if (mode == AudioOutputMode::headless) return output;  // nothing to hear: open nothing

    const int ogg = Mix_Init(MIX_INIT_OGG);
    output->mixer_initialised_ = true;
    if ((ogg & MIX_INIT_OGG) == 0) log::info("OGG sounds cannot be decoded: {}", Mix_GetError());

    if (mode == AudioOutputMode::dummy_device) {
        if (!output->open_device(/*dummy=*/true)) {
            log::error("SDL's dummy audio driver does not open: {}", SDL_GetError());
            return output;
        }
        output->audible_ = true;
        return output;
    }

    bool opened = false;
    std::string library_lines;
    {
        // Sound libraries probing for a card that is not there write their own lines straight
        // to the terminal; the one line below says it all.
        StderrCapture quiet;
        opened = output->open_device(/*dummy=*/false);
        library_lines = quiet.finish();
    }
    if (!library_lines.empty()) log::debug("the sound library said: {}", library_lines);
    if (!opened) {
        log::info("no sound device: playing silently ({})", SDL_GetError());
        return output;
    }
    if (SDL_strcmp(SDL_GetCurrentAudioDriver(), dummy_driver) == 0) {
        // Nobody hears it, and its thread would only cost time, up to the wait at exit.
        output->close_device();
        log::info("no sound device: playing silently (SDL's dummy audio driver)");
        return output;
    }
    output->audible_ = true;
    log::info("sound on {} ({} Hz)", SDL_GetCurrentAudioDriver(), output->frequency_);
    return output;
}

bool AudioOutput::open_device(bool dummy) {
    std::optional<ScopedHint> driver;
    if (dummy) driver.emplace(SDL_HINT_AUDIODRIVER, dummy_driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (dummy && SDL_strcmp(SDL_GetCurrentAudioDriver(), dummy_driver) != 0) {
        // Someone else keeps the audio subsystem up on a driver that has just failed.
        SDL_SetError("the audio subsystem is held open on the \"%s\" driver",
                     SDL_GetCurrentAudioDriver());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(wanted_frequency, MIX_DEFAULT_FORMAT, wanted_channels, buffer_frames) != 0) {
        // Quitting the subsystem would clear the message, so keep it.
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", reason.c_str());
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    bytes_per_frame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    Mix_AllocateChannels(voice_limit);
    mixer_open_ = true;
    return true;
}

void AudioOutput::close_device() {
    if (!mixer_open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_open_ = false;
    frequency_ = 0;
    bytes_per_frame_ = 0;
}

AudioOutput::~AudioOutput() {
    close_device();
    if (mixer_initialised_) Mix_Quit();
}

double AudioOutput::seconds_of(std::uint32_t bytes) const {
    if (frequency_ <= 0 || bytes_per_frame_ <= 0) return 0;
    return static_cast<double>(bytes / static_cast<std::uint32_t>(bytes_per_frame_)) / frequency_;
}

}  // namespace engine
