/*
 * Turns melody text into steps that carry frequencies in hertz. The parser splits the text at
 * whitespace and looks up each chord name separately; a name that cannot be read comes back as an
 * empty optional, which the parser turns into an exception quoting the step, so a caller never
 * gets a partial melody.
 */
#include "notes.hpp"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace sound_synth {

std::optional<double> note_frequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    // Semitones above C within the octave.
    static constexpr int letter_offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = letter_offsets[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one character, the octave digit, must remain. The length test comes first, so "A#"
    // is rejected before reading past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
    const int octave = name[at] - '0';
    // The semitone may be -1 or 12, which carries into the neighbouring octave: Cb4 gives 12 * 5 -
    // 1 = 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;  // A4 is 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<MelodyStep> read_melody(const std::string& text) {
    std::vector<MelodyStep> steps;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const std::string place =
            "note " + std::to_string(steps.size() + 1) + " \"" + word + "\": ";
        MelodyStep step;
        if (word == "-") {
            // A hold may follow another hold, since such a chain can only begin at a sounding
            // step.
            if (steps.empty() || steps.back().kind == MelodyStep::Kind::rest)
                throw std::runtime_error(place + "a hold needs a note before it");
            step.kind = MelodyStep::Kind::hold;
        } else if (word == ".") {
            step.kind = MelodyStep::Kind::rest;
        } else {
            step.kind = MelodyStep::Kind::sound;
            std::size_t begin = 0;
            // With <=, a trailing "+" still yields an empty last name, so "C4+" is rejected;
            // without a "+" left, begin ends at size + 1.
            while (begin <= word.size()) {
                const std::size_t plus = std::min(word.find('+', begin), word.size());
                const std::string name = word.substr(begin, plus - begin);
                const auto frequency = note_frequency(name);
                if (!frequency)
                    throw std::runtime_error(
                        place + "unknown note name \"" + name +
                        "\" (a letter A-G, then # or b if sharp or flat, then the octave 0-9: "
                        "C#5; \"-\" holds, \".\" rests, \"+\" joins a chord)");
                step.frequencies.push_back(*frequency);
                begin = plus + 1;
            }
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace sound_synth
