// Synthesises the game's sounds from recipes (content/sound_recipes.json) into 16-bit mono WAV
// files at 22050 Hz, so every sound the game plays is made here and can be remade.
//
//   sound_synth RECIPES.json OUT_DIR
//
// Writes OUT_DIR/<name>.wav for every recipe and prints each file's length, peak and RMS level.
// The whole file is read and checked before anything is written: a fault (unknown key, wrong
// type, value out of range, unknown note name) is reported as
//   RECIPES.json: recipe "NAME", entry 2: note 5 "H4": unknown note name ...
// and the program exits with status 1, leaving the files of an earlier run as they were.
//
// The recipe file is an object of sounds by name (letters, digits, "_", "-"). A sound is one
// of two forms.
//
// One-shot: a list of entries played one after another, each starting where the previous one
// ended unless it gives "start" (seconds from the beginning). The file ends with its last
// note. An entry is a tone or a melody.
//
//   Tone: one sound sweeping its pitch.
//     {"wave": "triangle", "from": 900, "to": 600, "seconds": 0.05, "volume": 0.5}
//     wave     sine (default), square, triangle, saw or noise (noise ignores the pitch)
//     from, to Hz: from is 440 by default, to the same as from; the pitch moves evenly to
//              the ear from one to the other
//     seconds  how long it sounds, 0.1 by default, at most 10
//
//   Melody: notes on a beat, written as text.
//     {"melody": "C6 E6 G6 C7 - - .", "beat": 0.08, "wave": "sine", "detune": 12}
//     melody   steps apart by spaces: a note ("A4", "C#5", "Bb3": letter, then # or b, then
//              the octave 0-9; A4 = 440 Hz), a chord of notes joined by "+" ("C4+E4+G4"),
//              "-" holding the step before one beat longer, or "." resting a beat
//     beat     seconds per step (required in a one-shot)
//     detune   cents: each note sounds twice, this far apart, for a soft shimmer (default 0)
//   Every note of a melody starts on its step and fades out by the end of its last hold.
//
//   Both take: volume 0-1 (0.5), and an envelope in seconds: attack (0.005) from silence,
//   decay (0 = none) the time for the held level to fall to 1/e, release (0.05) of fade to
//   silence before the note's end.
//
// Loop: music that repeats seamlessly; the file is exactly its bars long and every voice ends
// in silence at the loop point, so the wrap does not click.
//     {"beat": 0.24, "beats_per_bar": 8, "bars": 8, "voices": [ melody, melody, ... ]}
//   The loop lasts beat * beats_per_bar * bars seconds. Each voice is a melody that takes the
//   loop's beat unless it gives its own (a bass on 0.48 moves every two beats) and must last
//   exactly as long as the loop; "start" has no place in a loop (begin with rests instead).
//
// Entries count from 0, the steps of a melody ("note 5") from 1. Voices are added together;
// a mix louder than about -1 dBFS is scaled down as a whole, so nothing ever clips.
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "recipe_reader.hpp"
#include "synth.hpp"
#include "wav_file.hpp"

namespace {

std::string decibels(double level) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << 20.0 * std::log10(std::max(level, 1e-9))
        << " dBFS";
    return out.str();
}

std::string describe(const sound_synth::Recipe& recipe, const sound_synth::Rendered& sound) {
    double peak = 0, energy = 0;
    for (float s : sound.samples) {
        peak = std::max(peak, static_cast<double>(std::abs(s)));
        energy += static_cast<double>(s) * s;
    }
    const double count = static_cast<double>(std::max<std::size_t>(sound.samples.size(), 1));
    std::ostringstream out;
    out << std::fixed << std::setprecision(3)
        << static_cast<double>(sound.samples.size()) / sound_synth::kSampleRate << " s"
        << (recipe.loops ? " loop" : "") << ", peak " << decibels(peak) << ", RMS "
        << decibels(std::sqrt(energy / count));
    if (sound.gain < 1) out << ", mix scaled by " << std::setprecision(2) << sound.gain;
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound_synth RECIPES.json OUT_DIR\n";
        return 2;
    }
    try {
        const auto recipes = sound_synth::read_recipe_file(argv[1]);
        std::filesystem::create_directories(argv[2]);
        unsigned seed = 1;
        for (const auto& recipe : recipes) {
            const auto sound = sound_synth::render(recipe, seed++);
            const auto path = std::filesystem::path(argv[2]) / (recipe.name + ".wav");
            sound_synth::write_wav(path, sound.samples);
            std::cout << "wrote " << path.string() << ": " << describe(recipe, sound) << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "sound_synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
