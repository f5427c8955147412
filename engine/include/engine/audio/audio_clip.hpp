#pragma once
// A decoded sound (WAV or OGG), shared by every source playing it.
#include <string>

namespace engine {

class AudioClip {
  public:
    virtual ~AudioClip() = default;
    virtual const std::string& path() const = 0;
    /// Seconds.
    virtual float length() const = 0;
};

}  // namespace engine
