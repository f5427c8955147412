#pragma once
// What a recipe becomes once read: the notes to sound, each with its own wave, pitch sweep,
// volume and envelope, placed on the sample grid.
#include <cstddef>
#include <string>
#include <vector>

namespace sound_synth {

constexpr int kSampleRate = 22050;

enum class Wave { sine, square, triangle, saw, noise };

struct Envelope {
    double attack = 0.005;  // seconds from silence to full volume
    double decay = 0;       // seconds for the level to fall to 1/e while held; 0 = no fall
    double release = 0.05;  // seconds of fade to silence before the note's end
};

struct Note {
    Wave wave = Wave::sine;
    double from = 440, to = 440;  // Hz; swept exponentially over the note
    std::size_t first = 0;        // first sample
    std::size_t count = 0;        // samples
    double volume = 0.5;
    Envelope envelope;
};

struct Recipe {
    std::string name;
    std::vector<Note> notes;
    /// Samples in the file. A loop is exactly its bars long; a one-shot ends with its last note.
    std::size_t length = 0;
    bool loops = false;
};

}  // namespace sound_synth
