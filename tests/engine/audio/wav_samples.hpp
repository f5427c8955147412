#pragma once
// Reads a 16-bit PCM WAV file back into samples, so tests can measure what the build made.
#include <filesystem>
#include <vector>

namespace engine::testing {

struct WavSamples {
    int sample_rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> samples;  // interleaved, in [-1, 1)

    double seconds() const;
    double peak() const;  // largest magnitude
    double rms() const;
};

/// Throws std::runtime_error naming the file when it is missing or not 16-bit PCM.
WavSamples read_wav_samples(const std::filesystem::path& path);

}  // namespace engine::testing
