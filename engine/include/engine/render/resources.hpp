#pragma once
// Loading by resource path: a path relative to content/resources/ without its extension.
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"

namespace engine {

class AudioClip;

class Resources {
  public:
    /// Looks for `<path>.svg`, then `<path>.png`. "builtin:Square" and "builtin:Circle" are
    /// 100 x 100 pixel white shapes. Missing: null, and only a debug line (callers decide
    /// whether a missing picture is a fault). Loaded once per path.
    static SpriteRef LoadSprite(const std::string& path);
    /// `<path>.ogg`, then `<path>.wav`. Missing: null with a debug line.
    static std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& path);

    /// The folder the paths are relative to (default: the content folder's resources/).
    static void set_root(std::string folder);
    static const std::string& root();
    /// A second folder of the same shape for what the build generates (the synthesised
    /// sounds); searched after root(). Empty: none.
    static void set_generated_root(std::string folder);
    static const std::string& generated_root();
};

}  // namespace engine
