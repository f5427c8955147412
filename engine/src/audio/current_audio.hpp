#pragma once
// The sound of the current run, as install_audio set it up.
namespace engine {

class AudioMixer;
class AudioClipLibrary;

/// Null when no runtime is current or install_audio was not called for it.
AudioMixer* current_mixer();
AudioClipLibrary* current_clip_library();

}  // namespace engine
