/*
 * Turns parsed JSON into recipes and throws at the first thing it cannot use. A list becomes a
 * one-shot, whose entries follow one another through a shared cursor in seconds; an object becomes
 * a loop, whose voices each start at zero and must last as long as the loop. Both wrap the JSON
 * objects they read in Fields, which checks the keys before a value is taken, and both append to
 * the recipe's one vector of notes. Times stay in seconds until a note is placed on the sample
 * grid.
 */
#include "recipe_reader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "notes.hpp"

namespace sound_synth {
namespace {

using nlohmann::json;

// Half the sample rate, 11025 Hz: a tone above it would fold back to a lower pitch.
constexpr double kHighestFrequency = kSampleRate / 2.0;  // what the file can hold
constexpr double kLongest = 60;                          // seconds: a typo guard

// The noreturn mark lets functions such as read_wave end in a call to this without a return value.
[[noreturn]] void refuse(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// Numbers in messages as a person would write them: 0.3, not 0.30000000000000004.
std::string show(double v) {
    // A default stream keeps six significant digits, which drops the tail of a binary fraction.
    std::ostringstream out;
    out << v;
    return out.str();
}

// Rounds to the nearest sample, so 0.1 s gives 2205. The result is unsigned, so seconds must not
// be negative.
std::size_t to_samples(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// One object's keys, read once each by their reader; whatever no reader took is refused.
class Fields {
  public:
    // Unknown keys are refused up front, so a misspelt "atack" stops the read instead of silently
    // leaving the default. The type check comes first because only an object's iterator has keys.
    Fields(const json& object, std::string where, std::vector<std::string> known)
        : object_(object), where_(std::move(where)), known_(std::move(known)) {
        if (!object_.is_object())
            refuse(where_, std::string("expected an object, not ") + object_.type_name());
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) {
                std::string list;
                for (const auto& k : known_) list += (list.empty() ? "" : ", ") + k;
                refuse(where_, "unknown key \"" + it.key() + "\" (known here: " + list + ")");
            }
        }
    }

    const std::string& where() const { return where_; }
    bool has(const std::string& key) const { return object_.contains(key); }

    /// A number within [low, high], or `fallback` when absent.
    double number(const std::string& key, double fallback, double low, double high) const {
        // An absent key returns the fallback as it is, without the range check.
        if (!has(key)) return fallback;
        const json& value = object_.at(key);
        if (!value.is_number())
            refuse(where_, "\"" + key + "\" must be a number, not " + value.type_name());
        const double v = value.get<double>();
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(v >= low && v <= high))
            refuse(where_, "\"" + key + "\" is " + value.dump() + ", outside [" + show(low) + ", " +
                               show(high) + "]");
        return v;
    }

    /// A number that must be given and must be above zero.
    double positive(const std::string& key, double high) const {
        if (!has(key)) refuse(where_, "\"" + key + "\" is missing");
        // The fallback is never used here, since the key is known to exist. The range lets 0
        // through, so the next line has to refuse it.
        const double v = number(key, 0, 0, high);
        if (v <= 0) refuse(where_, "\"" + key + "\" must be above 0");
        return v;
    }

    /// A whole number from 1 to `high` that must be given.
    int count(const std::string& key, int high) const {
        // The bound on the value also keeps the cast to int below from overflowing.
        const double v = positive(key, high);
        if (v != std::floor(v))
            refuse(where_, "\"" + key + "\" must be a whole number, not " + show(v));
        return static_cast<int>(v);
    }

    std::string text(const std::string& key, const std::string& fallback) const {
        if (!has(key)) return fallback;
        const json& value = object_.at(key);
        if (!value.is_string())
            refuse(where_, "\"" + key + "\" must be a string, not " + value.type_name());
        return value.get<std::string>();
    }

    // Returns a reference into the JSON document, not a copy, so it is valid only as long as that
    // document.
    const json& list(const std::string& key) const {
        if (!has(key)) refuse(where_, "\"" + key + "\" is missing");
        const json& value = object_.at(key);
        if (!value.is_array() || value.empty())
            refuse(where_,
                   "\"" + key + "\" must be a non-empty list, not " +
                       (value.is_array() ? std::string("an empty one") : value.type_name()));
        return value;
    }

  private:
    // Not a copy: the JSON object must outlive this reader.
    const json& object_;
    std::string where_;
    std::vector<std::string> known_;
};

Wave read_wave(const Fields& fields) {
    const std::string name = fields.text("wave", "sine");
    if (name == "sine") return Wave::sine;
    if (name == "square") return Wave::square;
    if (name == "triangle") return Wave::triangle;
    if (name == "saw") return Wave::saw;
    if (name == "noise") return Wave::noise;
    refuse(fields.where(),
           "unknown wave \"" + name + "\" (known: sine, square, triangle, saw, noise)");
}

// The struct's own initial values serve as fallbacks, so the defaults are kept in one place.
Envelope read_envelope(const Fields& fields) {
    Envelope e;
    e.attack = fields.number("attack", e.attack, 0, kLongest);
    e.decay = fields.number("decay", e.decay, 0, kLongest);
    e.release = fields.number("release", e.release, 0, kLongest);
    return e;
}

double read_volume(const Fields& fields) {
    return fields.number("volume", 0.5, 0, 1);
}

// Fields refuses a key that is not listed, so a new option needs an entry here as well as code
// that reads it.
const std::vector<std::string> kToneKeys = {"wave",   "from",   "to",    "start",  "seconds",
                                            "volume", "attack", "decay", "release"};
const std::vector<std::string> kMelodyKeys = {"melody", "beat",    "wave",  "volume", "attack",
                                              "decay",  "release", "start", "detune"};

// A single tone; `cursor` is where the previous entry ended and moves to this one's end.
void read_tone(const json& entry, const std::string& where, double& cursor,
               std::vector<Note>& notes) {
    const Fields fields(entry, where, kToneKeys);
    Note note;
    note.wave = read_wave(fields);
    note.from = fields.number("from", 440, 0, kHighestFrequency);
    note.to = fields.number("to", note.from, 0, kHighestFrequency);  // steady unless swept
    // The range above admits 0, but the sweep in render divides by the first frequency and scales
    // by the ratio of the two.
    if (note.from <= 0 || note.to <= 0) refuse(where, "frequencies must be above 0 Hz");
    // Without "start" the tone follows the previous entry; with it, entries can overlap or leave a
    // gap.
    const double start = fields.number("start", cursor, 0, kLongest);
    const double seconds = fields.number("seconds", 0.1, 0, 10);
    if (seconds <= 0) refuse(where, "\"seconds\" must be above 0");
    note.volume = read_volume(fields);
    note.envelope = read_envelope(fields);
    note.first = to_samples(start);
    // Subtracting two rounded positions, rather than rounding the duration, makes the next tone
    // begin on the sample where this one ends.
    note.count = to_samples(start + seconds) - note.first;
    cursor = start + seconds;
    notes.push_back(note);
}

// A melody voice. `loop_beat`: the loop's beat when inside one (the voice may set its own).
// Returns the seconds the melody lasts from its start.
double read_melody_voice(const json& entry, const std::string& where, double& cursor,
                         std::optional<double> loop_beat, std::vector<Note>& notes) {
    const Fields fields(entry, where, kMelodyKeys);
    // Loop voices begin at zero and are measured against the loop's length, so an offset would
    // push them past its end.
    if (loop_beat && fields.has("start"))
        refuse(where, "\"start\" has no place in a loop: begin the melody with rests (\".\")");
    const std::string text = fields.text("melody", "");
    std::vector<MelodyStep> steps;
    try {
        steps = read_melody(text);
    } catch (const std::runtime_error& e) {
        // The melody reader's message gives only the step, so the recipe and entry are put in
        // front of it.
        refuse(where, e.what());
    }
    if (steps.empty()) refuse(where, "\"melody\" has no notes");
    // A voice's own beat wins over the loop's; outside a loop the beat must be given. In a loop
    // with a 0.5 s beat, a voice with 0.25 needs twice as many steps.
    const double beat = loop_beat && !fields.has("beat") ? *loop_beat : fields.positive("beat", 10);
    const double start = fields.number("start", cursor, 0, kLongest);
    const double detune = fields.number("detune", 0, 0, 100);  // cents between the two copies
    // Holds what the voice's notes have in common; position and pitch are filled in per note.
    Note shape;
    shape.wave = read_wave(fields);
    shape.volume = read_volume(fields);
    shape.envelope = read_envelope(fields);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Rests only take up time, and holds were already counted by the sound before them. In "C5
        // - ." with a 0.5 s beat, the sound at step 0 finds end = 2 and lasts 1 s.
        if (steps[i].kind != MelodyStep::Kind::sound) continue;
        std::size_t end = i + 1;
        while (end < steps.size() && steps[end].kind == MelodyStep::Kind::hold) ++end;
        Note note = shape;
        note.first = to_samples(start + static_cast<double>(i) * beat);
        // Both ends are computed from the step index, so rounding does not add up. A 0.123 s beat
        // puts the boundaries at 2712, 5424, 8136 and 10849: the fourth step gets 2713 samples,
        // the others 2712.
        note.count = to_samples(start + static_cast<double>(end) * beat) - note.first;
        for (double frequency : steps[i].frequencies) {
            if (detune > 0) {
                // Two copies a little apart beat against each other: a soft shimmer.
                for (const double side : {-0.5, 0.5}) {
                    // 1200 cents make an octave, and each copy moves by half the detune. With 10
                    // cents, 440 Hz becomes about 438.73 and 441.27. Halving the volume keeps the
                    // pair no louder than a single note.
                    note.from = note.to = frequency * std::pow(2.0, side * detune / 1200.0);
                    note.volume = shape.volume / 2;
                    notes.push_back(note);
                }
            } else {
                note.from = note.to = frequency;
                notes.push_back(note);
            }
        }
    }
    // Rests count too, so closing rests delay the next entry although they add no note.
    const double seconds = static_cast<double>(steps.size()) * beat;
    cursor = start + seconds;
    return seconds;
}

Recipe read_one_shot(const json& entries, const std::string& where) {
    Recipe recipe;
    if (entries.empty()) refuse(where, "the recipe has no entries");
    double cursor = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string place = where + ", entry " + std::to_string(i);
        const json& entry = entries[i];
        // The "melody" key picks the reader. A value that is not an object goes to read_tone,
        // where Fields refuses it by type.
        if (entry.is_object() && entry.contains("melody"))
            read_melody_voice(entry, place, cursor, std::nullopt, recipe.notes);
        else
            read_tone(entry, place, cursor, recipe.notes);
    }
    // Takes the latest end over the notes, because "start" can place a later entry before an
    // earlier one ends.
    for (const Note& note : recipe.notes)
        recipe.length = std::max(recipe.length, note.first + note.count);
    return recipe;
}

Recipe read_loop(const json& object, const std::string& where) {
    const Fields fields(object, where, {"beat", "beats_per_bar", "bars", "voices"});
    const double beat = fields.positive("beat", 10);
    const int beats_per_bar = fields.count("beats_per_bar", 64);
    const int bars = fields.count("bars", 256);
    // A 0.5 s beat with 4 beats per bar and 2 bars gives 4 s, or 88200 samples. The length comes
    // from these numbers, not from the notes.
    const double seconds = beat * beats_per_bar * bars;
    if (seconds > kLongest) refuse(where, "the loop lasts over " + show(kLongest) + " s");
    const json& voices = fields.list("voices");

    Recipe recipe;
    recipe.loops = true;
    recipe.length = to_samples(seconds);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const std::string place = where + ", voice " + std::to_string(i);
        if (!voices[i].is_object() || !voices[i].contains("melody"))
            refuse(place, "every voice of a loop is a melody (an object with \"melody\")");
        // A fresh cursor for each voice makes them sound together from the loop's start.
        double cursor = 0;
        // The check below allows less than half a sample of difference, about 23 microseconds,
        // which absorbs floating-point error in the products.
        const double lasts = read_melody_voice(voices[i], place, cursor, beat, recipe.notes);
        // A voice that is longer or shorter than the loop is a mistake in the score.
        if (std::abs(lasts - seconds) * kSampleRate >= 0.5)
            refuse(place, "the melody lasts " + show(lasts) + " s but the loop " + show(seconds) +
                              " s (" + std::to_string(bars) + " bars of " +
                              std::to_string(beats_per_bar) + " beats of " + show(beat) + " s)");
    }
    // The inner minimum keeps the unsigned subtraction from wrapping if a note starts past the
    // end; its count becomes 0.
    for (Note& note : recipe.notes)  // rounding may not push a note past the loop point
        note.count = std::min(note.count, recipe.length - std::min(note.first, recipe.length));
    return recipe;
}

// Explicit ASCII ranges do not depend on the locale, and they leave out dots, slashes and spaces.
// An empty name fails as well.
bool usable_file_name(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

std::vector<Recipe> read_recipes(const json& recipes, const std::string& file) {
    if (!recipes.is_object())
        refuse(file,
               std::string("expected an object of sounds by name, not ") + recipes.type_name());
    std::vector<Recipe> out;
    // This JSON type keeps object keys sorted, so recipes come out in name order, not in the
    // file's order.
    for (auto it = recipes.begin(); it != recipes.end(); ++it) {
        const std::string where = file + ": recipe \"" + it.key() + "\"";
        if (!usable_file_name(it.key()))
            refuse(where, "a sound's name may hold only letters, digits, \"_\" and \"-\"");
        Recipe recipe;
        if (it->is_array())
            recipe = read_one_shot(*it, where);
        else if (it->is_object())
            recipe = read_loop(*it, where);
        else
            refuse(where, std::string("expected a list of entries or a loop object, not ") +
                              it->type_name());
        recipe.name = it.key();
        out.push_back(std::move(recipe));
    }
    return out;
}

std::vector<Recipe> read_recipe_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    json recipes;
    try {
        // The library's parse error is not a std::runtime_error, so it is converted to the type
        // the other refusals use.
        recipes = json::parse(in);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    return read_recipes(recipes, path);
}

}  // namespace sound_synth
