/*
 * Loads a 16-bit PCM WAV file into float samples and measures length, peak and loudness over them.
 * The reader takes in the whole file, checks the RIFF header, then walks the chunks: the format
 * chunk sets the shape, unknown chunks are skipped, and the first data chunk ends the walk.
 * Anything else throws with the path in the message. The measurements work on the interleaved
 * samples, all channels together.
 */
#include "wav_samples.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace engine::testing {
namespace {

std::uint32_t u32_at(const std::vector<unsigned char>& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
    // not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t u16_at(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

double WavSamples::seconds() const {
    // The floor of 1 keeps a default-made value, with zero channels and rate, from dividing by
    // zero. For example, 44100 stereo samples at 22050 Hz last one second.
    return static_cast<double>(samples.size()) / std::max(1, channels) / std::max(1, sample_rate);
}

double WavSamples::peak() const {
    double p = 0;
    for (float s : samples) p = std::max(p, static_cast<double>(std::abs(s)));
    return p;
}

double WavSamples::rms() const {
    double energy = 0;
    for (float s : samples) energy += static_cast<double>(s) * s;
    // No samples count as silence, which avoids dividing zero by zero.
    return samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
}

WavSamples read_wav_samples(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto fail = [&](const std::string& why) {
        return std::runtime_error(path.string() + ": " + why);
    };
    // The length test comes first so that the comparisons never read beyond a short file.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF WAVE file");

    WavSamples out;
    bool have_format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::size_t size = u32_at(bytes, at + 4);
        const std::size_t body = at + 8;
        // Checked before any chunk is interpreted, so the reads below stay within the bytes.
        if (body + size > bytes.size()) throw fail("chunk \"" + tag + "\" runs past the end");
        if (tag == "fmt ") {
            if (size < 16 || u16_at(bytes, body) != 1) throw fail("not PCM");
            out.channels = u16_at(bytes, body + 2);
            out.sample_rate = static_cast<int>(u32_at(bytes, body + 4));
            out.bits = u16_at(bytes, body + 14);
            if (out.bits != 16) throw fail(std::to_string(out.bits) + "-bit samples, not 16");
            have_format = true;
        } else if (tag == "data") {
            if (!have_format) throw fail("data before the format");
            out.samples.reserve(size / 2);
            // An odd last byte is ignored. Dividing by 32768 maps -32768 to exactly -1 and 32767
            // to just under 1.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                out.samples.push_back(static_cast<std::int16_t>(u16_at(bytes, body + i)) /
                                      32768.0f);
            return out;
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a size of 5 moves
        // on by 6.
        at = body + size + (size & 1);
    }
    throw fail("no data chunk");
}

}  // namespace engine::testing
