#include "audio/audio_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>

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

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(AudioOutputMode mode) {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    const int ogg = Mix_Init(MIX_INIT_OGG);
    output->mixer_initialised_ = true;
    if ((ogg & MIX_INIT_OGG) == 0) log::info("OGG sounds cannot be decoded: {}", Mix_GetError());

    if (mode == AudioOutputMode::device) {
        if (output->open_device(/*dummy=*/false)) {
            if (SDL_strcmp(SDL_GetCurrentAudioDriver(), dummy_driver) == 0) {
                // Still good for decoding; there is just nothing to hear.
                log::info("no sound device: playing silently (SDL's dummy audio driver)");
                return output;
            }
            output->audible_ = true;
            log::info("sound on {} ({} Hz)", SDL_GetCurrentAudioDriver(), output->frequency_);
            return output;
        }
        log::info("no sound device: playing silently ({})", SDL_GetError());
    }
    if (!output->open_device(/*dummy=*/true)) {
        output->decode_problem_ =
            std::string("SDL's dummy audio driver does not open: ") + SDL_GetError();
        log::error("sound clips cannot be decoded: {}", output->decode_problem_);
        return output;
    }
    output->audible_ = mode == AudioOutputMode::dummy_device;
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

AudioOutput::~AudioOutput() {
    if (mixer_open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (mixer_initialised_) Mix_Quit();
}

double AudioOutput::seconds_of(std::uint32_t bytes) const {
    if (frequency_ <= 0 || bytes_per_frame_ <= 0) return 0;
    return static_cast<double>(bytes / static_cast<std::uint32_t>(bytes_per_frame_)) / frequency_;
}

}  // namespace engine
