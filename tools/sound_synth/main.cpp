// Synthesises the game's sound effects from recipes (content/sound_recipes.json) into 16-bit
// mono WAV files, so every sound the game plays is made here and can be remade.
//
//   sound_synth RECIPES OUT_DIR
//
// A recipe is a list of tones played one after another (or at a given start time); each tone
// sweeps its frequency from `from` to `to` Hz over `seconds` with a wave shape and a
// percussive envelope.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    std::string wave = "sine";  // sine, square, triangle, saw, noise
    double from = 440, to = 440;
    double start = -1;  // seconds; -1 = right after the previous tone
    double seconds = 0.1;
    double volume = 0.5;
    double attack = 0.005;  // seconds
    double release = 0.05;  // seconds of fade at the end
};

double wave_value(const std::string& wave, double phase, std::mt19937& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5 ? 1.0 : -1.0;
    if (wave == "triangle") return 4.0 * std::abs(p - 0.5) - 1.0;
    if (wave == "saw") return 2.0 * p - 1.0;
    if (wave == "noise") return std::uniform_real_distribution<double>(-1.0, 1.0)(noise);
    return std::sin(2.0 * kPi * p);
}

Tone read_tone(const nlohmann::json& j, const std::string& where) {
    Tone t;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "wave")
            t.wave = it->get<std::string>();
        else if (k == "from")
            t.from = it->get<double>();
        else if (k == "to")
            t.to = it->get<double>();
        else if (k == "start")
            t.start = it->get<double>();
        else if (k == "seconds")
            t.seconds = it->get<double>();
        else if (k == "volume")
            t.volume = it->get<double>();
        else if (k == "attack")
            t.attack = it->get<double>();
        else if (k == "release")
            t.release = it->get<double>();
        else
            throw std::runtime_error(where + ": unknown key \"" + k + "\"");
    }
    if (t.wave != "sine" && t.wave != "square" && t.wave != "triangle" && t.wave != "saw" &&
        t.wave != "noise")
        throw std::runtime_error(where + ": unknown wave \"" + t.wave + "\"");
    if (!(t.seconds > 0) || t.seconds > 10)
        throw std::runtime_error(where + ": seconds must be in (0, 10]");
    if (t.from <= 0 || t.to <= 0)
        throw std::runtime_error(where + ": frequencies must be positive");
    return t;
}

std::vector<float> render(const std::vector<Tone>& tones, unsigned seed) {
    std::mt19937 noise(seed);
    std::vector<float> out;
    double cursor = 0;
    for (const Tone& t : tones) {
        const double start = t.start >= 0 ? t.start : cursor;
        cursor = start + t.seconds;
        const auto first = static_cast<std::size_t>(start * kSampleRate);
        const auto count = static_cast<std::size_t>(t.seconds * kSampleRate);
        if (out.size() < first + count) out.resize(first + count, 0.0f);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double time = static_cast<double>(i) / kSampleRate;
            const double progress = time / t.seconds;
            // Exponential sweep sounds even to the ear.
            const double frequency = t.from * std::pow(t.to / t.from, progress);
            phase += frequency / kSampleRate;
            double envelope = 1.0;
            if (time < t.attack) envelope = time / t.attack;
            const double left = t.seconds - time;
            if (left < t.release) envelope *= left / t.release;
            out[first + i] +=
                static_cast<float>(t.volume * envelope * wave_value(t.wave, phase, noise));
        }
    }
    return out;
}

void put16(std::ofstream& f, std::uint16_t v) {
    f.put(char(v & 0xff)).put(char(v >> 8));
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, std::uint16_t(v & 0xffff));
    put16(f, std::uint16_t(v >> 16));
}

void write_wav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (float s : samples) {
        const float clipped = std::max(-1.0f, std::min(1.0f, s));
        put16(f, static_cast<std::uint16_t>(
                     static_cast<std::int16_t>(std::lround(clipped * 32767.0f))));
    }
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound_synth RECIPES.json OUT_DIR\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        nlohmann::json recipes;
        try {
            recipes = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            throw std::runtime_error(std::string(argv[1]) + ": " + e.what());
        }
        if (!recipes.is_object())
            throw std::runtime_error(std::string(argv[1]) + ": expected an object of sounds");
        std::filesystem::create_directories(argv[2]);
        unsigned seed = 1;
        for (auto it = recipes.begin(); it != recipes.end(); ++it, ++seed) {
            const std::string where = std::string(argv[1]) + ": /" + it.key();
            if (!it->is_array()) throw std::runtime_error(where + ": expected a list of tones");
            std::vector<Tone> tones;
            for (std::size_t i = 0; i < it->size(); ++i)
                tones.push_back(read_tone((*it)[i], where + "/" + std::to_string(i)));
            const auto path = std::filesystem::path(argv[2]) / (it.key() + ".wav");
            write_wav(path, render(tones, seed));
            std::cout << "wrote " << path.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "sound_synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
