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

float clamp_volume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

int mix_volume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::create(bool headless) {
    const auto mode = headless ? AudioOutputMode::headless : AudioOutputMode::device;
    return std::unique_ptr<AudioMixer>(new AudioMixer(AudioOutput::open(mode)));
}

std::unique_ptr<AudioMixer> AudioMixer::create_on_dummy_device() {
    return std::unique_ptr<AudioMixer>(
        new AudioMixer(AudioOutput::open(AudioOutputMode::dummy_device)));
}

AudioMixer::AudioMixer(std::unique_ptr<AudioOutput> output)
    : output_(std::move(output)), channel_owners_(AudioOutput::voice_limit, VoiceId::none) {}

AudioMixer::~AudioMixer() {
    stop_all();
    // Chunks must go before the output closes SDL_mixer; clips still held elsewhere keep their
    // path and length but can no longer play.
    for (auto& [path, clip] : clips_) {
        if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
        clip->chunk_ = nullptr;
        clip->owner_ = nullptr;
    }
}

bool AudioMixer::audible() const {
    return output_->audible();
}

std::shared_ptr<const SoundClip> AudioMixer::load_clip(const std::string& path) {
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto clip = decode(path);
    if (clip) clips_.emplace(path, clip);
    return clip;
}

std::shared_ptr<SoundClip> AudioMixer::decode(const std::string& path) {
    if (!output_->audible()) {
        // Silent runs need only the length, and SDL_mixer decodes nothing without a device.
        std::string problem;
        const auto length = clip_length_from_header(path, &problem);
        if (!length) {
            log::error("cannot load sound clip {}: {}", path, problem);
            return nullptr;
        }
        return std::shared_ptr<SoundClip>(
            new SoundClip(path, static_cast<float>(*length), nullptr, this));
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        log::error("cannot load sound clip {}: {}", path, SDL_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) {
        log::error("cannot load sound clip {}: {}", path, Mix_GetError());
        return nullptr;
    }
    const auto length = static_cast<float>(output_->seconds_of(chunk->alen));
    return std::shared_ptr<SoundClip>(new SoundClip(path, length, chunk, this));
}

VoiceId AudioMixer::play(const SoundClip& clip, float volume, bool loop) {
    if (clip.owner_ != this) {
        log::error("cannot play {}: the clip was loaded by another audio mixer", clip.path());
        return VoiceId::none;
    }
    forget_finished_voices();
    Voice voice;
    voice.loop = loop;
    voice.volume = clamp_volume(volume);
    if (output_->audible()) {
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            log::debug("no free voice for {}", clip.path());
            return VoiceId::none;
        }
        // Volume first, so the first samples are not heard at the channel's previous volume.
        Mix_Volume(channel, mix_volume(voice.volume));
        if (Mix_PlayChannel(channel, clip.chunk_, loop ? -1 : 0) < 0) {
            log::error("cannot play {}: {}", clip.path(), Mix_GetError());
            return VoiceId::none;
        }
        if (paused_) Mix_Pause(channel);  // started under a full-screen ad: heard after it
        voice.channel = channel;
    } else {
        if (voices_.size() >= static_cast<std::size_t>(AudioOutput::voice_limit)) {
            log::debug("no free voice for {}", clip.path());
            return VoiceId::none;
        }
        voice.ends_at = clock_ + clip.length_seconds();
    }
    const auto id = static_cast<VoiceId>(next_voice_++);
    if (voice.channel >= 0) channel_owners_[static_cast<std::size_t>(voice.channel)] = id;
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
        if (channel_owners_[channel] != id || Mix_Playing(voice.channel) == 0) return nullptr;
    } else if (!voice.loop && clock_ >= voice.ends_at) {
        return nullptr;
    }
    return &voice;
}

void AudioMixer::stop(VoiceId id) {
    if (const Voice* voice = live_voice(id); voice && voice->channel >= 0) {
        Mix_HaltChannel(voice->channel);
        channel_owners_[static_cast<std::size_t>(voice->channel)] = VoiceId::none;
    }
    voices_.erase(id);
}

void AudioMixer::stop_all() {
    if (output_->audible()) Mix_HaltChannel(-1);
    std::fill(channel_owners_.begin(), channel_owners_.end(), VoiceId::none);
    voices_.clear();
}

bool AudioMixer::is_playing(VoiceId id) const {
    return live_voice(id) != nullptr;
}

void AudioMixer::set_volume(VoiceId id, float volume) {
    const Voice* live = live_voice(id);
    if (!live) return;
    Voice& voice = voices_.at(id);
    voice.volume = clamp_volume(volume);
    if (voice.channel >= 0) Mix_Volume(voice.channel, mix_volume(voice.volume));
}

float AudioMixer::volume(VoiceId id) const {
    const Voice* voice = live_voice(id);
    return voice ? voice->volume : 0.0f;
}

void AudioMixer::set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (!output_->audible()) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void AudioMixer::advance(float game_dt) {
    if (paused_) return;
    if (!(game_dt >= 0) || !std::isfinite(game_dt)) {
        log::error("audio clock: ignoring a time step of {} s", game_dt);
        return;
    }
    clock_ += game_dt;
    forget_finished_voices();
}

void AudioMixer::forget_finished_voices() {
    std::erase_if(voices_, [this](const auto& entry) { return !live_voice(entry.first); });
}

}  // namespace engine
