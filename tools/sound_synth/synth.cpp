/*
 * Adds each note of a recipe into one buffer, sample by sample, as volume times envelope times
 * wave, then scales the whole buffer down if its peak is over the limit. Notes share the buffer
 * and one noise generator, so their order affects what a noise note draws.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace sound_synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Phase counts cycles, and only its fraction matters. The triangle runs from 1 at p = 0 to -1 at
// 0.5 and back; noise ignores phase and draws a new value per sample.
double wave_value(Wave wave, double phase, std::mt19937& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::triangle:
            return 4.0 * std::abs(p - 0.5) - 1.0;
        case Wave::saw:
            return 2.0 * p - 1.0;
        case Wave::noise:
            return std::uniform_real_distribution<double>(-1.0, 1.0)(noise);
        case Wave::sine:
            break;
    }
    return std::sin(2.0 * kPi * p);
}

// Attack, decay and release multiply, so they may overlap in a short note. An attack or release of
// 0 never passes its comparison, which avoids dividing by zero. Needs i below count, as the
// difference is unsigned.
double envelope_at(const Envelope& e, std::size_t i, std::size_t count) {
    const double time = static_cast<double>(i) / kSampleRate;
    double level = 1.0;
    if (time < e.attack) level = time / e.attack;
    if (e.decay > 0) level *= std::exp(-time / e.decay);
    // Reaches zero at the note's last sample's end, so nothing sounds past the note.
    const double left = static_cast<double>(count - i) / kSampleRate;
    if (left < e.release) level *= left / e.release;
    return level;
}

}  // namespace

Rendered render(const Recipe& recipe, unsigned seed) {
    std::mt19937 noise(seed);
    std::vector<double> mix(recipe.length, 0.0);
    for (const Note& note : recipe.notes) {
        const std::size_t count =
            std::min(note.count, recipe.length - std::min(note.first, recipe.length));
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Uses the note's full count, so a note cut at the buffer's end keeps its sweep and
            // envelope.
            const double progress = static_cast<double>(i) / static_cast<double>(note.count);
            // An exponential sweep sounds even to the ear.
            const double frequency = note.from * std::pow(note.to / note.from, progress);
            // Summing small steps keeps the wave continuous while the frequency changes.
            phase += frequency / kSampleRate;
            mix[note.first + i] += note.volume * envelope_at(note.envelope, i, note.count) *
                                   wave_value(note.wave, phase, noise);
        }
    }
    Rendered out;
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // A peak of 1.78 gives a gain of 0.5; quieter mixes are not raised.
    if (peak > kPeakLimit) out.gain = kPeakLimit / peak;
    out.samples.reserve(mix.size());
    for (double s : mix) out.samples.push_back(static_cast<float>(s * out.gain));
    return out;
}

}  // namespace sound_synth
