// The sound synthesiser run as the build runs it, on small recipes of the tests' own: what it
// makes of both recipe forms, and how it refuses a malformed recipe.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/wav_samples.hpp"

namespace {

using engine::testing::read_wav_samples;
using engine::testing::WavSamples;

struct SynthRun {
    // Stays -1 for a tool that did not exit normally, which keeps a crash apart from a refusal's
    // exit status of 1.
    int exit_status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// its expected text rather than throwing.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SoundSynthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a slash before its case name, which would otherwise
        // split the directory name in two. The process id added below keeps test processes running
        // side by side out of each other's files.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("grabline_synth_" + name + "_" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left, since the tests check
        // that certain files do not exist.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(out_dir());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path recipes_file() const { return dir_ / "recipes.json"; }
    std::filesystem::path out_dir() const { return dir_ / "out"; }
    std::filesystem::path made(const std::string& name) const {
        return out_dir() / (name + ".wav");
    }

    SynthRun run(const std::string& recipes) {
        // The unnamed stream is closed at the end of this statement, so the recipe is fully
        // written before the tool starts.
        std::ofstream(recipes_file()) << recipes;
        const auto out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // Each path is put in single quotes so that the shell keeps one with spaces in one piece.
        const std::string command = std::string("'") + GRABLINE_SOUND_SYNTH + "' '" +
                                    recipes_file().string() + "' '" + out_dir().string() + "' >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        SynthRun result;
        result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read_text(out);
        result.err = read_text(err);
        return result;
    }

    /// Runs recipes that must be made; fails the test with the tool's message otherwise.
    void make(const std::string& recipes) {
        // ASSERT_EQ needs a function returning void, so make hands nothing back; a failure leaves
        // make alone, and the calling test's next lines still run.
        const SynthRun result = run(recipes);
        ASSERT_EQ(result.exit_status, 0) << result.err;
    }

  private:
    std::filesystem::path dir_;
};

/// Crossings of zero per second between `from` and `to` seconds, halved: the pitch in Hz of a
/// single steady tone.
double pitch_between(const WavSamples& wav, double from, double to) {
    const auto first = static_cast<std::size_t>(from * wav.sample_rate);
    const auto last = static_cast<std::size_t>(to * wav.sample_rate);
    int crossings = 0;
    for (std::size_t i = first + 1; i < last && i < wav.samples.size(); ++i)
        if ((wav.samples[i - 1] < 0) != (wav.samples[i] < 0)) ++crossings;
    // A tone crosses zero twice a cycle: 440 Hz between 0.1 and 0.9 s gives about 704 crossings,
    // and 704 / 2 / 0.8 = 440. One crossing more or less moves this result by 0.625 Hz.
    return crossings / 2.0 / (to - from);
}

double peak_between(const WavSamples& wav, double from, double to) {
    // A window wholly past the last sample also gives 0, so a check for silence needs the sample
    // count checked beside it.
    double peak = 0;
    for (auto i = static_cast<std::size_t>(from * wav.sample_rate);
         i < static_cast<std::size_t>(to * wav.sample_rate) && i < wav.samples.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::abs(wav.samples[i])));
    return peak;
}

TEST_F(SoundSynthTest, NoteNamesSoundAtTheirPitch) {
    struct Case {
        const char* note;
        double hz;
    };
    // The octave number changes at C, so B#4 is the C above it, 523.25 Hz, and not C4; C#5 and Db5
    // are two names for one pitch.
    const std::vector<Case> cases = {
        {"A4", 440.0},   {"C4", 261.63},  {"C#5", 554.37}, {"Db5", 554.37},
        {"Bb3", 233.08}, {"B#4", 523.25}, {"E2", 82.41},   {"G7", 3135.96},
    };
    // Sounds are named by index, n0 to n7, so a single run makes a file for each note and the # of
    // a note name stays out of the file names.
    std::string recipes = "{";
    for (std::size_t i = 0; i < cases.size(); ++i)
        recipes += std::string(i ? "," : "") + "\"n" + std::to_string(i) + "\": [{\"melody\": \"" +
                   cases[i].note + "\", \"beat\": 1}]";
    make(recipes + "}");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].note);
        const WavSamples wav = read_wav_samples(made("n" + std::to_string(i)));
        // The window leaves out the start and end of the one-second note. The tolerance still
        // catches a note one semitone off at the lowest pitch, where the neighbours of E2 are more
        // than 4 Hz away.
        EXPECT_NEAR(pitch_between(wav, 0.1, 0.9), cases[i].hz, 2.5);
    }
}

TEST_F(SoundSynthTest, MelodyStepsHoldRestAndPlayChords) {
    // The steps fall at 0 (A4, held to 0.5), 0.5 (rest), 0.75 (A5) and 1.0 (chord), ending at 1.25
    // s; at 22050 samples a second that is 27562.5, rounded up. The rest is checked from exactly
    // 0.5, so A4's release has to end within its own step.
    make(R"({"steps": [{"melody": "A4 - . A5 C4+E4+G4", "beat": 0.25, "release": 0.02}]})");
    const WavSamples wav = read_wav_samples(made("steps"));
    EXPECT_EQ(wav.samples.size(), 27563u) << "five steps of a quarter second, to the sample";
    EXPECT_NEAR(pitch_between(wav, 0.02, 0.48), 440, 5) << "A4 held through its hold";
    EXPECT_EQ(peak_between(wav, 0.5, 0.75), 0) << "the rest is silent";
    EXPECT_NEAR(pitch_between(wav, 0.77, 0.98), 880, 10);
    EXPECT_GT(peak_between(wav, 1.0, 1.25), 1.2 * peak_between(wav, 0.77, 0.98))
        << "a chord's notes add up";
}

TEST_F(SoundSynthTest, TonesFollowOneAnotherUnlessTheyGiveAStart) {
    // The first two tones fill 0 to 0.2 and 0.2 to 0.4 s, while the third, with its own start,
    // lasts from 0.05 to 0.15. Had it been queued after the others, the sound would be 0.5 s, or
    // 11025 samples. The pitch is measured where the second tone sounds alone.
    make(R"({"beeps": [
        {"from": 300, "seconds": 0.2},
        {"from": 600, "seconds": 0.2},
        {"from": 900, "start": 0.05, "seconds": 0.1}
    ]})");
    const WavSamples wav = read_wav_samples(made("beeps"));
    EXPECT_EQ(wav.samples.size(), 8820u) << "0.4 s: the third tone lies inside the first";
    EXPECT_NEAR(pitch_between(wav, 0.25, 0.35), 600, 15);
}

TEST_F(SoundSynthTest, LoopIsExactlyItsBarsLongAndEndsInSilence) {
    // Both voices fill the loop's 0.6 s: six steps of the shared 0.1 s beat, and two of the second
    // voice's own 0.3 s beat, which overrides it.
    make(R"({"tune": {"beat": 0.1, "beats_per_bar": 3, "bars": 2, "voices": [
        {"melody": "C5 - E5 G5 - -", "wave": "triangle", "release": 0.03},
        {"melody": "C3 G2", "beat": 0.3, "wave": "saw", "release": 0.05}
    ]}})");
    const WavSamples wav = read_wav_samples(made("tune"));
    ASSERT_EQ(wav.samples.size(), 13230u) << "2 bars of 3 beats of 0.1 s";
    // Both ends must be near zero, or the jump from the last sample back to the first would click
    // on each repeat.
    EXPECT_LT(std::abs(wav.samples.front()), 0.01);
    EXPECT_LT(std::abs(wav.samples.back()), 0.01);
    EXPECT_GT(peak_between(wav, 0.25, 0.5), 0.2) << "the held G5 sounds on";
}

TEST_F(SoundSynthTest, ALoudMixIsScaledDownNotClipped) {
    // The saw's start of 0 lays it over the chord instead of after it, so six full-volume tones
    // add up. A mix merely clipped would peak at full scale, above the upper bound, and one scaled
    // too far would miss the lower.
    make(R"({"loud": [
        {"melody": "C4+E4+G4+C5+E5", "beat": 0.5, "wave": "square", "volume": 1},
        {"wave": "saw", "from": 100, "to": 100, "start": 0, "seconds": 0.5, "volume": 1}
    ]})");
    const WavSamples wav = read_wav_samples(made("loud"));
    EXPECT_LT(wav.peak(), 0.9);
    EXPECT_GT(wav.peak(), 0.85) << "scaled to just below full scale";
}

struct BadRecipe {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    const char* recipe;                 // the value of the sound "bad"
    std::vector<std::string> expected;  // each must appear in the message
};

class SoundSynthRefusesTest : public SoundSynthTest,
                              public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(SoundSynthRefusesTest, NamesFileRecipeAndPlaceAndWritesNothing) {
    const BadRecipe& bad = GetParam();
    // An earlier run's file must survive a refused one.
    std::ofstream(made("earlier")) << "kept";
    // The good recipe comes before the bad one, both in the file and by name, so a tool that wrote
    // each sound as it went would leave a_good.wav behind and fail the check below.
    const SynthRun result =
        run(std::string(R"({"a_good": [{"seconds": 0.1}], "bad": )") + bad.recipe + "}");

    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_NE(result.err.find(recipes_file().string()), std::string::npos) << result.err;
    for (const std::string& part : bad.expected)
        EXPECT_NE(result.err.find(part), std::string::npos) << "missing: " << part << "\n"
                                                            << result.err;
    EXPECT_FALSE(std::filesystem::exists(made("a_good"))) << "wrote before checking everything";
    EXPECT_FALSE(std::filesystem::exists(made("bad")));
    EXPECT_EQ(read_text(made("earlier")), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SoundSynthRefusesTest,
    ::testing::Values(
        BadRecipe{"UnknownToneKey",
                  R"([{"seconds": 0.1}, {"pitch": 3}])",
                  {"recipe \"bad\"", "entry 1", "unknown key \"pitch\""}},
        BadRecipe{"UnknownNote",
                  R"([{"melody": "C5 E5 H4", "beat": 0.1}])",
                  {"recipe \"bad\"", "entry 0", "note 3 \"H4\"", "unknown note name \"H4\""}},
        BadRecipe{"UnknownNoteInAChord",
                  R"([{"melody": "C5+E55", "beat": 0.1}])",
                  {"note 1 \"C5+E55\"", "unknown note name \"E55\""}},
        BadRecipe{"NumberGivenAsText",
                  R"([{"volume": "loud"}])",
                  {"entry 0", "\"volume\" must be a number, not string"}},
        BadRecipe{"MelodyNotText",
                  R"([{"melody": 5, "beat": 0.1}])",
                  {"entry 0", "\"melody\" must be a string, not number"}},
        BadRecipe{"MelodyWithoutBeat", R"([{"melody": "C5"}])", {"\"beat\" is missing"}},
        BadRecipe{"HoldWithNothingToHold",
                  R"([{"melody": ". - C5", "beat": 0.1}])",
                  {"note 2 \"-\"", "a hold needs a note before it"}},
        BadRecipe{"UnknownWave", R"([{"wave": "organ"}])", {"unknown wave \"organ\""}},
        BadRecipe{"VolumeOutOfRange", R"([{"volume": 2}])", {"\"volume\" is 2, outside [0"}},
        BadRecipe{"NeitherListNorLoop", "3", {"recipe \"bad\"", "not number"}},
        BadRecipe{"EntryNotAnObject",
                  R"([{"seconds": 0.1}, "beep"])",
                  {"entry 1", "expected an object, not string"}},
        BadRecipe{"UnknownLoopKey",
                  R"({"beat": 0.1, "beats_per_bar": 2, "bars": 1, "tempo": 3, "voices": []})",
                  {"recipe \"bad\"", "unknown key \"tempo\""}},
        BadRecipe{"BarsNotWhole",
                  R"({"beat": 0.1, "beats_per_bar": 2, "bars": 1.5, "voices": [{"melody": "C4"}]})",
                  {"\"bars\" must be a whole number"}},
        BadRecipe{"UnknownNoteInALoopVoice",
                  R"({"beat": 0.1, "beats_per_bar": 2, "bars": 1,
                      "voices": [{"melody": "C4 D4"}, {"melody": "C4 X9"}]})",
                  {"voice 1", "note 2 \"X9\"", "unknown note name"}},
        BadRecipe{
            "VoiceShorterThanTheLoop",
            R"({"beat": 0.1, "beats_per_bar": 4, "bars": 2, "voices": [{"melody": "C4 - E4"}]})",
            {"voice 0", "the melody lasts 0.3", "2 bars of 4 beats"}},
        BadRecipe{
            "StartInsideALoop",
            R"({"beat": 0.1, "beats_per_bar": 1, "bars": 1, "voices": [{"melody": "C4", "start": 0.5}]})",
            {"voice 0", "\"start\" has no place in a loop"}},
        BadRecipe{"NoVoices",
                  R"({"beat": 0.1, "beats_per_bar": 1, "bars": 1, "voices": []})",
                  {"\"voices\" must be a non-empty list"}},
        BadRecipe{"BrokenJson", "[{\"seconds\": }]", {"not valid JSON"}}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) { return std::string(info.param.what); });

}  // namespace
