// Resources::LoadAudioClip; the rest of Resources is with the renderer.
#include "audio/audio_clip_library.hpp"
#include "audio/current_audio.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/render/resources.hpp"

namespace engine {

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(const std::string& path) {
    AudioClipLibrary* library = current_clip_library();
    if (!library) {
        log::error(
            "cannot load sound clip \"{}\": sound is not set up for this run (install_audio)",
            path);
        return nullptr;
    }
    // A clip in the content folder wins; otherwise the build's synthesised one, when it exists.
    const std::string& generated = generated_root();
    if (!generated.empty() && !library->exists(path, root()) && library->exists(path, generated))
        return library->load(path, generated);
    return library->load(path, root());
}

}  // namespace engine
