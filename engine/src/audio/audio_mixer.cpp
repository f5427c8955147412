/*
 * Plays clips as numbered voices, either on SDL_mixer channels or as end times on the mixer's own
 * clock. load_clip takes the length from the file's header and decodes samples only while a device
 * is open; play then gives the voice a channel, or an end time without one. advance, called once a
 * frame, notices when the device has opened, decodes the clips loaded before that, moves waiting
 * voices onto channels and drops finished ones. live_voice decides whether a voice still counts,
 * and stopping, volume changes and clean-up all rely on it.
 */
#include "audio/audio_mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_output.hpp"
#include "audio/clip_header.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// NaN needs its own case: std::clamp would pass it through, and lround has no defined result for
// it.
float clamp_volume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// Scales 0..1 to SDL_mixer's 0..128 and rounds to the nearest step: 0.5 gives 64, and 0.3 gives
// 38.
int mix_volume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::create(bool headless) {
    return create(headless ? AudioOutputMode::headless : AudioOutputMode::device, {});
}

std::unique_ptr<AudioMixer> AudioMixer::create_on_dummy_device(AudioStartOptions options) {
    return create(AudioOutputMode::dummy_device, std::move(options));
}

std::unique_ptr<AudioMixer> AudioMixer::create(AudioOutputMode mode, AudioStartOptions options) {
    return std::unique_ptr<AudioMixer>(new AudioMixer(AudioOutput::open(mode, std::move(options))));
}

AudioMixer::AudioMixer(std::unique_ptr<AudioOutput> output)
    : output_(std::move(output)), channel_owners_(AudioOutput::voice_limit, VoiceId::none) {}

AudioMixer::~AudioMixer() {
    // Halts the channels first, so that none is still playing a chunk when it is freed below.
    stop_all();
    // Chunks must go before the output closes SDL_mixer; clips still held elsewhere keep their
    // path and length but can no longer play.
    for (auto& [path, clip] : clips_) {
        if (clip->chunk_) output_->mix().free_chunk(clip->chunk_);
        clip->chunk_ = nullptr;
        clip->owner_ = nullptr;
    }
}

bool AudioMixer::audible() const {
    return output_->audible();
}

bool AudioMixer::starting() const {
    return output_->starting();
}

std::shared_ptr<const SoundClip> AudioMixer::load_clip(const std::string& path) {
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = decode(path);
    // Failures are not kept, so a later call reads the file again. Kept clips stay until the mixer
    // is destroyed, which lets a waiting voice hold a plain pointer to one.
    if (clip) clips_.emplace(path, clip);
    return clip;
}

std::shared_ptr<SoundClip> AudioMixer::decode(const std::string& path) {
    // The header gives the length with or without a device (SDL_mixer decodes nothing without
    // one, and the device may still be opening).
    std::string problem;
    const auto length = clip_length_from_header(path, &problem);
    if (!length) {
        log::error("cannot load sound clip {}: {}", path, problem);
        return nullptr;
    }
    auto clip =
        std::shared_ptr<SoundClip>(new SoundClip(path, static_cast<float>(*length), nullptr, this));
    // While no device is open the clip is returned without samples; device_ready decodes it if a
    // device comes.
    if (output_->audible() && !decode_samples(*clip)) return nullptr;
    return clip;
}

bool AudioMixer::decode_samples(SoundClip& clip) {
    SDL_RWops* file = SDL_RWFromFile(clip.path().c_str(), "rb");
    if (!file) {
        log::error("cannot load sound clip {}: {}", clip.path(), SDL_GetError());
        return false;
    }
    // The 1 hands the file over to SDL_mixer, which closes it whether or not decoding works.
    clip.chunk_ = output_->mix().load_wav_rw(file, 1);
    if (!clip.chunk_) {
        log::error("cannot load sound clip {}: {}", clip.path(), SDL_GetError());
        return false;
    }
    return true;
}

bool AudioMixer::start_on_channel(VoiceId id, Voice& voice, const SoundClip& clip) {
    const MixerLibrary& mix = output_->mix();
    // The group -1 stands for all channels; a negative result means that every one is busy.
    const int channel = mix.group_available(-1);
    if (channel < 0) {
        log::debug("no free voice for {}", clip.path());
        return false;
    }
    // Volume first, so the first samples are not heard at the channel's previous volume.
    mix.volume(channel, mix_volume(voice.volume));
    // The loop count is the number of repeats: 0 plays the clip once, -1 repeats it until halted.
    if (mix.play_channel(channel, clip.chunk_, voice.loop ? -1 : 0) < 0) {
        log::error("cannot play {}: {}", clip.path(), SDL_GetError());
        return false;
    }
    if (paused_) mix.pause(channel);  // started under a full-screen ad: heard after it
    voice.channel = channel;
    // Recorded only once the channel has really started, so a failed start leaves the previous
    // owner in place.
    channel_owners_[static_cast<std::size_t>(channel)] = id;
    return true;
}

VoiceId AudioMixer::play(const SoundClip& clip, float volume, bool loop) {
    if (clip.owner_ != this) {
        log::error("cannot play {}: the clip was loaded by another audio mixer", clip.path());
        return VoiceId::none;
    }
    // Clears out ended voices first, so they do not count towards the limit on silent voices
    // below.
    forget_finished_voices();
    Voice voice;
    voice.loop = loop;
    voice.volume = clamp_volume(volume);
    // The number is used up only when the voice is stored. Numbers start at 1 and are not reused,
    // so an old id cannot come to mean a newer sound.
    const auto id = static_cast<VoiceId>(next_voice_);
    if (output_->audible() && clip.chunk_) {
        if (!start_on_channel(id, voice, clip)) return VoiceId::none;
    } else {
        // Silent (no device, or a clip that could not be decoded for it), or waiting for the
        // device: the voice keeps time on the mixer's clock.
        if (voices_.size() >= static_cast<std::size_t>(AudioOutput::voice_limit)) {
            log::debug("no free voice for {}", clip.path());
            return VoiceId::none;
        }
        // A 0.5 s clip started at clock 2.0 ends at 2.5. A looping voice gets a value too, but
        // live_voice ignores it.
        voice.ends_at = clock_ + clip.length_seconds();
        if (output_->starting()) voice.waiting = &clip;
    }
    ++next_voice_;
    voices_.emplace(id, voice);
    return id;
}

void AudioMixer::play_one_shot(const SoundClip& clip, float volume) {
    play(clip, volume, false);
}

void AudioMixer::play_at(const SoundClip& clip, Vec3 /*position*/, float volume) {
    play(clip, volume, false);
}

const AudioMixer::Voice* AudioMixer::live_voice(VoiceId id) const {
    const auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    const Voice& voice = it->second;
    if (voice.channel >= 0) {
        const auto channel = static_cast<std::size_t>(voice.channel);
        // SDL_mixer reuses channels, so a busy channel is not proof enough. If voice 5 ended on
        // channel 0 and voice 9 now plays there, the owner is 9 and voice 5 is finished.
        if (channel_owners_[channel] != id || output_->mix().playing(voice.channel) == 0)
            return nullptr;
    } else if (!voice.loop && clock_ >= voice.ends_at) {
        return nullptr;
    }
    return &voice;
}

void AudioMixer::stop(VoiceId id) {
    // Halts the channel only if this voice still owns it; otherwise a stale id would cut off the
    // sound that took its place.
    if (const Voice* voice = live_voice(id); voice && voice->channel >= 0) {
        output_->mix().halt_channel(voice->channel);
        channel_owners_[static_cast<std::size_t>(voice->channel)] = VoiceId::none;
    }
    voices_.erase(id);
}

void AudioMixer::stop_all() {
    if (output_->audible()) output_->mix().halt_channel(-1);
    std::fill(channel_owners_.begin(), channel_owners_.end(), VoiceId::none);
    voices_.clear();
}

bool AudioMixer::is_playing(VoiceId id) const {
    return live_voice(id) != nullptr;
}

void AudioMixer::set_volume(VoiceId id, float volume) {
    const Voice* live = live_voice(id);
    if (!live) return;
    // live_voice hands out a const pointer, so the voice is looked up again for writing. On a
    // waiting voice the new volume is stored and applied when it gets its channel.
    Voice& voice = voices_.at(id);
    voice.volume = clamp_volume(volume);
    if (voice.channel >= 0) output_->mix().volume(voice.channel, mix_volume(voice.volume));
}

float AudioMixer::volume(VoiceId id) const {
    const Voice* voice = live_voice(id);
    return voice ? voice->volume : 0.0f;
}

void AudioMixer::set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!output_->audible()) return;
    if (paused) {
        output_->mix().pause(-1);
    } else {
        // Resumes the channels before starting waiting voices; paused_ is already false, so
        // start_on_channel does not pause the new ones.
        output_->mix().resume(-1);
        start_waiting_voices();  // asked for before the device was ready, under the pause
    }
}

void AudioMixer::advance(float game_dt) {
    ++frames_;
    // Comes before the pause check, so the device is taken into use, and clips are decoded for it,
    // even while paused.
    if (output_->poll()) device_ready();
    if (paused_) return;
    // Written as a negation so that NaN is caught along with negative steps; one such step added
    // to the clock would upset every silent voice's end time.
    if (!(game_dt >= 0) || !std::isfinite(game_dt)) {
        log::error("audio clock: ignoring a time step of {} s", game_dt);
        return;
    }
    clock_ += game_dt;
    forget_finished_voices();
}

// Decodes before starting the voices, since a waiting voice can only take a channel if its clip
// has samples.
void AudioMixer::device_ready() {
    if (output_->audible()) {
        for (auto& [path, clip] : clips_)
            if (!clip->chunk_) decode_samples(*clip);  // a failure keeps the clip silent
    }
    // Under a full-screen ad they wait on, with the clock, and start when it closes.
    if (!paused_ || !output_->audible()) start_waiting_voices();
}

void AudioMixer::start_waiting_voices() {
    forget_finished_voices();  // a one-shot that has already run its length is not started late
    std::size_t started = 0, waiting = 0;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        // Clears the mark as it reads it, so each voice is handled once. Voices that were not
        // waiting are passed over.
        const SoundClip* clip = std::exchange(voice.waiting, nullptr);
        if (!clip) {
            ++it;
            continue;
        }
        ++waiting;
        // Without a device or samples the voice stays and goes on keeping time by ends_at. Only
        // one that could have had a channel and failed to get it is dropped.
        if (output_->audible() && clip->chunk_ && !start_on_channel(it->first, voice, *clip)) {
            it = voices_.erase(it);
            continue;
        }
        if (voice.channel >= 0) ++started;
        ++it;
    }
    if (waiting > 0)
        log::debug(
            "sound ready on frame {}, {} ms after its start began: {} of the {} sounds "
            "asked for before then start now",
            frames_, static_cast<int>(std::lround(output_->start_milliseconds())), started,
            waiting);
}

void AudioMixer::forget_finished_voices() {
    // erase_if is safe here because live_voice only reads the map, and the entry is removed after
    // the test returns.
    std::erase_if(voices_, [this](const auto& entry) { return !live_voice(entry.first); });
}

}  // namespace engine
