#pragma once
// The length of a sound file read from its header alone (a WAV's format and data chunks, an Ogg
// Vorbis stream's total time), so runs that play nothing need no audio device and decode no
// samples.
#include <optional>
#include <string>

namespace engine {

/// Seconds of sound in the WAV or Ogg Vorbis file at `path`; nullopt with the reason in
/// `problem` when the file cannot be read or its header is not one of those.
std::optional<double> clip_length_from_header(const std::string& path, std::string* problem);

}  // namespace engine
