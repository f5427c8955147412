/*
 * Works out how long a sound file lasts without decoding its samples. The first four bytes, not
 * the file name, choose the reader: the WAV one goes on from the same stream, walking chunks until
 * the data chunk gives a size to divide, while the Ogg one lets libvorbisfile open the path again.
 * Each failure writes its reason to `problem`, which must not be null, and returns nullopt.
 */
#include "audio/clip_header.hpp"

#include <vorbis/vorbisfile.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

std::uint32_t le32(const unsigned char* p) {
    // Each byte is widened to unsigned first, as a top byte of 128 or more shifted by 24 would not
    // fit an int. The bytes 44 AC 00 00 give 0xAC44, or 44100.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Encodings whose block is one sample frame, so the data size gives the length directly.
constexpr std::uint16_t wave_pcm = 1, wave_float = 3, wave_alaw = 6, wave_mulaw = 7,
                        wave_extensible = 0xFFFE;

std::optional<double> wav_length(std::ifstream& in, std::string* problem) {
    // After "RIFF": the size of the rest, then the form type.
    unsigned char riff[8];
    if (!in.read(reinterpret_cast<char*>(riff), 8) || std::memcmp(riff + 4, "WAVE", 4) != 0) {
        *problem = "not a WAV file (no WAVE header)";
        return std::nullopt;
    }
    std::uint32_t rate = 0, block = 0, fact_frames = 0;
    std::uint16_t encoding = 0;
    bool have_format = false, have_fact = false;
    unsigned char chunk[8];
    // The loop returns at the data chunk, so format and fact chunks count only when they come
    // before it.
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::array<unsigned char, 16> f{};
            if (size < f.size() || !in.read(reinterpret_cast<char*>(f.data()), f.size())) {
                *problem = "the WAV format chunk is cut short";
                return std::nullopt;
            }
            encoding = le16(&f[0]);
            rate = le32(&f[4]);
            block = le16(&f[12]);
            have_format = true;
            // Skips the rest of a longer format chunk. Chunks are padded to an even length that
            // the size leaves out, hence the extra `size & 1`.
            in.seekg(static_cast<std::streamoff>(size - f.size() + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            unsigned char n[4];
            if (!in.read(reinterpret_cast<char*>(n), 4)) break;
            fact_frames = le32(n);
            have_fact = true;
            in.seekg(static_cast<std::streamoff>(size - 4 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) {
                *problem = "the WAV file has no format chunk before its data";
                return std::nullopt;
            }
            if (rate == 0 || block == 0) {
                *problem = "the WAV header gives no sample rate or sample size";
                return std::nullopt;
            }
            // A compressed block holds many frames, so the fact chunk's frame count is used rather
            // than the data size.
            if (have_fact && encoding != wave_pcm && encoding != wave_float)
                return static_cast<double>(fact_frames) / rate;
            if (encoding != wave_pcm && encoding != wave_float && encoding != wave_alaw &&
                encoding != wave_mulaw && encoding != wave_extensible) {
                *problem = "the WAV encoding " + std::to_string(encoding) +
                           " gives no length without a fact chunk";
                return std::nullopt;
            }
            // The integer division drops a partial last frame: 176400 bytes in blocks of 4 are
            // 44100 frames, one second at 44100 Hz.
            return static_cast<double>(size / block) / rate;
        } else {
            // An unknown chunk of 5 bytes is skipped as 6, which lands on the next chunk's header.
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    *problem = have_format ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
    return std::nullopt;
}

std::optional<double> ogg_length(const std::string& path, std::string* problem) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        *problem = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    // -1 asks for the whole file, all chained streams together; an error comes back as a negative
    // number.
    const double seconds = ov_time_total(&vf, -1);
    // Also closes the file that ov_fopen opened, so it comes before either return.
    ov_clear(&vf);
    if (seconds < 0) {
        *problem = "the Ogg Vorbis stream gives no length";
        return std::nullopt;
    }
    return seconds;
}

}  // namespace

std::optional<double> clip_length_from_header(const std::string& path, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = std::string("Couldn't open the file: ") + std::strerror(errno);
        return std::nullopt;
    }
    char magic[4];
    if (!in.read(magic, 4)) {
        *problem = "the file is too short to be a sound (Couldn't read first 4 bytes)";
        return std::nullopt;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) return wav_length(in, problem);
    if (std::memcmp(magic, "OggS", 4) == 0) {
        in.close();
        return ogg_length(path, problem);
    }
    *problem = "Unrecognized audio format: neither WAV nor Ogg Vorbis";
    return std::nullopt;
}

}  // namespace engine
