/*
 * Plays a source's clip as one replaceable main voice, and one-shots that may overlap it, through
 * the current run's mixer. Awake loads the clip that OnEnable may then start, so it has to run
 * first. Play and PlayOneShot check the source, then the clip, then the mixer, and stop at the
 * first that fails. A source holds only voice ids, 0 meaning no main voice, and looks the mixer up
 * on each use. Update passes volume changes on to the main voice; disabling or destroying the
 * source stops both kinds.
 */
#include "engine/audio/audio_source.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "audio/audio_mixer.hpp"
#include "audio/current_audio.hpp"
#include "audio/loaded_audio_clip.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"

namespace engine {
namespace {

VoiceId voice_of(std::uint64_t id) {
    return static_cast<VoiceId>(id);
}

std::uint64_t id_of(VoiceId voice) {
    return static_cast<std::uint64_t>(voice);
}

/// The mixer's sound for `clip`, or null with a line saying why it cannot play.
const SoundClip* playable(const std::shared_ptr<const AudioClip>& clip, const std::string& who) {
    if (!clip) {
        log::debug("{}: no clip to play", who);
        return nullptr;
    }
    const SoundClip* sound = sound_of(*clip);
    if (!sound)
        log::error("{}: cannot play \"{}\": it was not loaded by the engine", who, clip->path());
    return sound;
}

AudioMixer* mixer_for(const std::string& who) {
    AudioMixer* mixer = current_mixer();
    if (!mixer)
        log::error("{}: cannot play: sound is not set up for this run (install_audio)", who);
    return mixer;
}

std::string describe_source(const AudioSource& source) {
    return "AudioSource on '" + source.game_object().path() + "'";
}

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.setting("clipPath", &AudioSource::clipPath)
        .setting("volume", &AudioSource::volume)
        .setting("loop", &AudioSource::loop)
        .setting("playOnAwake", &AudioSource::playOnAwake)
        .state("clip", &AudioSource::clip)
        .state("isPlaying", &AudioSource::isPlaying)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    // An empty path leaves clip_ as it is, and a null clip_ keeps OnEnable from playing.
    if (!clipPath.empty()) clip_ = Resources::LoadAudioClip(clipPath);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

bool AudioSource::can_start(const char* what) const {
    if (is_active_and_enabled()) return true;
    log::debug("{}: {} ignored, the source is disabled or its object hidden",
               describe_source(*this), what);
    return false;
}

void AudioSource::Play() {
    // Comes before the checks, so a Play that is then refused still ends the main voice.
    Stop();
    if (!can_start("Play")) return;
    const std::string who = describe_source(*this);
    const SoundClip* sound = playable(clip_, who);
    if (!sound) return;
    AudioMixer* mixer = mixer_for(who);
    if (!mixer) return;
    voice_ = id_of(mixer->play(*sound, volume, loop));
    // Update compares against this, so the mixer hears only of changes.
    voice_volume_ = volume;
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    if (AudioMixer* mixer = current_mixer()) mixer->stop(voice_of(voice_));
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    const AudioMixer* mixer = current_mixer();
    // voice_ keeps its id after a clip runs out, so the mixer has to say whether it still sounds.
    return mixer && voice_ != 0 && mixer->is_playing(voice_of(voice_));
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!can_start("PlayOneShot")) return;
    const std::string who = describe_source(*this);
    const SoundClip* sound = playable(clip, who);
    if (!sound) return;
    AudioMixer* mixer = mixer_for(who);
    if (!mixer) return;
    // Kept so that disabling the source silences its one-shots too.
    std::erase_if(one_shot_voices_,
                  [mixer](std::uint64_t id) { return !mixer->is_playing(voice_of(id)); });
    // The volume is set once: 0.5 with a scale of 0.5 starts at 0.25, and Update never adjusts
    // one-shots.
    const VoiceId voice = mixer->play(*sound, volume * volumeScale, /*loop=*/false);
    if (voice != VoiceId::none) one_shot_voices_.push_back(id_of(voice));
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position,
                                  float volume) {
    const std::string who = "PlayClipAtPoint";
    const SoundClip* sound = playable(clip, who);
    if (!sound) return;
    // The voice id is not kept, so no source can stop this sound when it is disabled.
    if (AudioMixer* mixer = mixer_for(who)) mixer->play_at(*sound, position, volume);
}

void AudioSource::Update() {
    if (voice_ == 0 || volume == voice_volume_) return;
    if (AudioMixer* mixer = current_mixer()) mixer->set_volume(voice_of(voice_), volume);
    voice_volume_ = volume;
}

// Reached from both OnDisable and OnDestroy; the ids are cleared, so a second call finds nothing
// to stop.
void AudioSource::stop_every_voice() {
    Stop();
    if (AudioMixer* mixer = current_mixer())
        for (std::uint64_t id : one_shot_voices_) mixer->stop(voice_of(id));
    one_shot_voices_.clear();
}

void AudioSource::OnDisable() {
    stop_every_voice();
}

void AudioSource::OnDestroy() {
    stop_every_voice();
}

}  // namespace engine
