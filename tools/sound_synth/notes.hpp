#pragma once
// Note names ("A4", "C#5", "Bb3") and melody strings ("C5 E5 - . G4+B4") read into pitches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_synth {

/// Equal temperament, A4 = 440 Hz: a letter A-G, then optionally # or b, then the octave 0-9.
/// Anything else: none.
std::optional<double> note_frequency(std::string_view name);

/// One step of a melody: a note or chord that starts here, a hold of the previous one, or a rest.
struct MelodyStep {
    enum class Kind { sound, hold, rest };
    Kind kind = Kind::rest;
    std::vector<double> frequencies;  // the chord's notes (one for a single note)
};

/// Splits a melody on whitespace: "-" holds the sound before it one step longer, "." rests,
/// anything else is a note or a chord of notes joined by "+". A step that cannot be read is
/// refused with its 1-based position and text ("note 5 \"H4\": ...").
std::vector<MelodyStep> read_melody(const std::string& text);

}  // namespace sound_synth
