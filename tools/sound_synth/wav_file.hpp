#pragma once
// 16-bit mono PCM WAV files at the synthesiser's sample rate.
#include <filesystem>
#include <vector>

namespace sound_synth {

/// Writes beside `path` first and renames over it, so a failed write leaves the old file whole.
/// Samples are in [-1, 1]; anything beyond is held at full scale.
void write_wav(const std::filesystem::path& path, const std::vector<float>& samples);

}  // namespace sound_synth
