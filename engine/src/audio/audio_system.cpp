#include "engine/audio/audio_system.hpp"

#include <memory>

#include "audio/audio_clip_library.hpp"
#include "audio/audio_mixer.hpp"
#include "audio/current_audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void install_audio(Runtime& rt, bool headless) {
    if (rt.service<AudioMixer>()) {
        // A second clock hook would run sounds at twice the game's speed.
        log::debug("sound is already set up for this run");
        return;
    }
    // Without a device the mixer says so in one info line and keeps time silently.
    AudioMixer& mixer = rt.set_service(std::shared_ptr<AudioMixer>(AudioMixer::create(headless)));
    rt.set_service(std::make_shared<AudioClipLibrary>(mixer));

    rt.hooks().after_time.add([](Runtime& r) {
        // Scaled time: a paused game holds its sounds' clocks, a slowed one stretches them.
        if (auto* m = r.service<AudioMixer>()) m->advance(r.time().delta_time());
    });
}

void register_audio_components() {
    Registry::global().add<AudioSource>("AudioSource");
}

void set_audio_paused(Runtime& rt, bool paused) {
    if (auto* m = rt.service<AudioMixer>()) m->set_paused(paused);
}

bool audio_paused(Runtime& rt) {
    auto* m = rt.service<AudioMixer>();
    return m && m->paused();
}

AudioMixer* current_mixer() {
    return Runtime::has_current() ? Runtime::current().service<AudioMixer>() : nullptr;
}

AudioClipLibrary* current_clip_library() {
    return Runtime::has_current() ? Runtime::current().service<AudioClipLibrary>() : nullptr;
}

}  // namespace engine
