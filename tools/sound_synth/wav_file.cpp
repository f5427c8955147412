/*
 * Builds a whole WAV file in memory, header first and then the samples as 16-bit integers, and
 * writes it to a temporary name that is then renamed to the target. The helpers append bytes in
 * the order the format expects.
 */
#include "wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "recipe.hpp"

namespace sound_synth {
namespace {

// Low byte first, by shifting, so the machine's own byte order does not matter.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Copies exactly four characters, so a tag may not be shorter.
void put_tag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void write_wav(const std::filesystem::path& path, const std::vector<float>& samples) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + bytes);
    put_tag(out, "RIFF");
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    put32(out, 36 + bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);  // bytes per frame
    put16(out, 16);
    put_tag(out, "data");
    put32(out, bytes);
    for (float s : samples) {
        // Clamping before scaling keeps the result within 16 bits.
        const float held = std::clamp(s, -1.0f, 1.0f);
        put16(out,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(held * 32767.0f))));
    }

    auto partial = path;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file) throw std::runtime_error("cannot write " + partial.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        // Taken before the cleanup, because remove overwrites the same error object.
        const std::string why = error.message();
        std::filesystem::remove(partial, error);
        throw std::runtime_error("cannot replace " + path.string() + ": " + why);
    }
}

}  // namespace sound_synth
