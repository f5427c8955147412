/*
 * Finds a clip's file under a root folder by trying each extension in turn, has the mixer decode
 * it, and keeps the result by resource path. exists and load search in the same order, but exists
 * only looks for a file and does not decode it, so it can be true where load returns null.
 */
#include "audio/audio_clip_library.hpp"

#include <filesystem>
#include <system_error>

#include "audio/audio_mixer.hpp"
#include "audio/loaded_audio_clip.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// In the order they are preferred: OGG is what the game ships, WAV what tools write.
constexpr const char* clip_extensions[] = {".ogg", ".wav"};

// The error_code overload reports trouble through ec instead of throwing, so a path that cannot be
// examined counts as no file.
bool is_file(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool AudioClipLibrary::exists(const std::string& resource_path, const std::string& root) const {
    if (resource_path.empty()) return false;
    const std::filesystem::path base = std::filesystem::path(root) / resource_path;
    for (const char* extension : clip_extensions) {
        std::filesystem::path file = base;
        // Appends to the whole name, where replace_extension would cut at a dot: "step.left"
        // becomes "step.left.ogg", not "step.ogg".
        file += extension;
        if (is_file(file)) return true;
    }
    return false;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::load(const std::string& resource_path,
                                                        const std::string& root) {
    // The key is the resource path alone, so root matters only until the clip has been found.
    if (const auto it = clips_.find(resource_path); it != clips_.end()) return it->second;
    if (resource_path.empty()) {
        log::debug("no sound clip for an empty resource path");
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(root) / resource_path;
    for (const char* extension : clip_extensions) {
        std::filesystem::path file = base;
        file += extension;
        if (!is_file(file)) continue;
        // The first file found is the clip: a broken OGG is reported, not hidden by a WAV.
        const auto sound = mixer_.load_clip(file.string());
        if (!sound) return nullptr;
        auto clip = std::make_shared<const LoadedAudioClip>(resource_path, sound);
        // Only decoded clips are kept; after a failure the next call tries the file again.
        clips_.emplace(resource_path, clip);
        return clip;
    }
    log::debug("no sound clip \"{}\": neither {}.ogg nor {}.wav exists", resource_path,
               base.string(), base.string());
    return nullptr;
}

}  // namespace engine
