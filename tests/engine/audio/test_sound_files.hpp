#pragma once
// Sound files written by the tests themselves, so no binary fixture has to be kept.
#include <filesystem>

namespace engine::testing {

struct SoundShape {
    int sample_rate = 22050;
    int channels = 1;
    int bits = 16;  // 8 or 16 for WAV
    int frames = 22050;
};

/// A PCM WAV file holding a quiet sine tone of the given shape.
void write_wav(const std::filesystem::path& path, const SoundShape& shape);
/// An Ogg Vorbis file of the given rate, channels and frames (bits are ignored).
void write_ogg(const std::filesystem::path& path, const SoundShape& shape);

}  // namespace engine::testing
