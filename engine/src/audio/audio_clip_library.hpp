#pragma once
// The clips of one run by resource path, decoded by that run's audio mixer. A path is looked up
// as `<root>/<path>.ogg`, then `.wav`; a clip that was found is kept, a miss is looked up again
// next time (the file may have been added since).
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class AudioMixer;
class LoadedAudioClip;

class AudioClipLibrary {
  public:
    explicit AudioClipLibrary(AudioMixer& mixer) : mixer_(mixer) {}

    /// Null when no file exists (a debug line) or the file cannot be decoded (an error line
    /// naming it).
    /// Whether `<root>/<resource_path>.ogg` or `.wav` is there.
    bool exists(const std::string& resource_path, const std::string& root) const;
    std::shared_ptr<const AudioClip> load(const std::string& resource_path,
                                          const std::string& root);

  private:
    AudioMixer& mixer_;
    std::unordered_map<std::string, std::shared_ptr<const LoadedAudioClip>> clips_;
};

}  // namespace engine
