/*
 * Writes small audio files for tests out of one generated sine tone. Both writers take the same
 * shape, fill each channel with the same tone values, build the complete file in a byte vector and
 * hand it to one save step, so encoding finishes before the file is opened. The WAV path lays out
 * the header and samples by hand, while the Ogg path drives libvorbis and libogg through header
 * packets, chunks of samples and an end mark. Failures to write, or a shape the encoder refuses,
 * come out as exceptions.
 */
#include "test_sound_files.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

constexpr double tone_hz = 440.0;
constexpr double two_pi = 6.283185307179586;

// The value depends only on the frame's time, so changing the rate keeps the pitch. Frame 0 is
// silent and the magnitude stays within 0.25.
double tone(int frame, int sample_rate) {
    return 0.25 * std::sin(two_pi * tone_hz * frame / sample_rate);
}

void put_u16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Low byte first, as RIFF requires, whatever the host's own byte order: 0x01020304 goes out as 04
// 03 02 01.
void put_u32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Takes exactly four characters, so the tag must have at least four; the terminator is not
// written.
void put_tag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

void save(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this one check covers both opening
    // and writing.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void write_wav(const std::filesystem::path& path, const SoundShape& shape) {
    // For 16-bit mono with 22050 frames this gives 2 bytes per sample, a block of 2 and 44100 data
    // bytes.
    const auto bytes_per_sample = static_cast<std::uint32_t>(shape.bits / 8);
    const auto block = bytes_per_sample * static_cast<std::uint32_t>(shape.channels);
    const auto data_bytes = block * static_cast<std::uint32_t>(shape.frames);

    std::vector<char> out;
    put_tag(out, "RIFF");
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of format chunk and 8
    // of data chunk header, then the samples.
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, static_cast<std::uint16_t>(shape.channels));
    put_u32(out, static_cast<std::uint32_t>(shape.sample_rate));
    put_u32(out, static_cast<std::uint32_t>(shape.sample_rate) * block);
    put_u16(out, static_cast<std::uint16_t>(block));
    put_u16(out, static_cast<std::uint16_t>(shape.bits));
    put_tag(out, "data");
    put_u32(out, data_bytes);
    for (int f = 0; f < shape.frames; ++f) {
        const double v = tone(f, shape.sample_rate);
        for (int c = 0; c < shape.channels; ++c) {
            // 8-bit WAV samples are unsigned around 128, so silence is 128 and a value of 0.25
            // becomes 160. 16-bit samples are signed around zero, where 0.25 becomes 8192.
            if (shape.bits == 8) {
                out.push_back(
                    static_cast<char>(static_cast<std::uint8_t>(128 + std::lround(v * 127))));
            } else {
                put_u16(out, static_cast<std::uint16_t>(
                                 static_cast<std::int16_t>(std::lround(v * 32767))));
            }
        }
    }
    save(path, out);
}

void write_ogg(const std::filesystem::path& path, const SoundShape& shape) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, shape.channels, shape.sample_rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder refuses the shape");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<char> out;
    ogg_page page;
    auto append_page = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    // The three headers must come before any audio. Flushing, rather than waiting for a full page,
    // makes the audio start on a page of its own as Ogg Vorbis demands.
    ogg_stream_packetin(&stream, &header_code);
    while (ogg_stream_flush(&stream, &page) != 0) append_page(page);

    // Drains what the encoder has ready: each block is analysed, passed through bitrate management
    // and turned into packets, and pages are taken as they fill. It runs after each write of
    // samples and once more after the end mark.
    auto encode_ready_blocks = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append_page(page);
            }
        }
    };
    constexpr int chunk_frames = 1024;
    for (int start = 0; start < shape.frames; start += chunk_frames) {
        // The last chunk is usually shorter: 22050 frames make 21 chunks of 1024 and one of 546.
        const int count = std::min(chunk_frames, shape.frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int f = 0; f < count; ++f) {
            for (int c = 0; c < shape.channels; ++c) {
                buffer[c][f] = static_cast<float>(tone(start + f, shape.sample_rate));
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        encode_ready_blocks();
    }
    // A count of zero lets the encoder release the samples it still holds and mark the last
    // packet; the flush below then writes out the partly filled page.
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    encode_ready_blocks();
    while (ogg_stream_flush(&stream, &page) != 0) append_page(page);

    // Torn down in reverse order of setup, because the block refers to the encoder state and that
    // state refers to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    save(path, out);
}

}  // namespace engine::testing
