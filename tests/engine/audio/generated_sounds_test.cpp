// The sounds the build synthesises from content/sound_recipes.json: every sound the content
// asks for exists and loads, none is clipped or silent, and the menu music loops seamlessly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio_run_fixture.hpp"
#include "wav_samples.hpp"

namespace {

using engine::Resources;
using engine::testing::AudioRunFixture;
using engine::testing::read_wav_samples;
using engine::testing::WavSamples;
using nlohmann::json;

// Both the root of the content scan and the base that file names in failure messages are made
// relative to.
const std::filesystem::path kContent = GRABLINE_CONTENT_DIR;

// Throws when the file cannot be opened, and json::parse throws on malformed text, so a bad
// content file fails the test that reads it instead of passing as empty data.
json read_json(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

json recipes() {
    return read_json(kContent / "sound_recipes.json");
}

std::filesystem::path generated_wav(const std::string& name) {
    return std::filesystem::path(Resources::generated_root()) / "Sounds" / (name + ".wav");
}

// Walks depth first and gathers values only: iterating a JSON object yields its values, so a key
// is not collected. Repeats are kept here and merged later by the caller's sets.
void collect_strings(const json& value, std::vector<std::string>& out) {
    if (value.is_string()) out.push_back(value.get<std::string>());
    if (value.is_structured())
        for (const auto& child : value) collect_strings(child, out);
}

void collect_object_names(const json& value, std::set<std::string>& out) {
    if (value.is_object() && value.contains("name") && value["name"].is_string())
        out.insert(value["name"].get<std::string>());
    if (value.is_structured())
        for (const auto& child : value) collect_object_names(child, out);
}

// Sound clip names ("click") that each content file asks for as "Sounds/<name>". A path whose
// parts are objects of the same file ("Sounds/Click:AudioSource", "Sounds/Slide") is a
// reference to an object, not a clip.
std::map<std::string, std::set<std::string>> clips_named_by_content() {
    const std::string prefix = "Sounds/";
    std::map<std::string, std::set<std::string>> clips;  // clip -> files naming it
    // The recipe file lies under this folder too, so its own strings are scanned like any other
    // content.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
        if (entry.path().extension() != ".json") continue;
        const json file = read_json(entry.path());
        std::set<std::string> object_names;
        collect_object_names(file, object_names);
        std::vector<std::string> texts;
        collect_strings(file, texts);
        for (const std::string& text : texts) {
            // rfind with position 0 tests for the prefix at the very start of the string, so
            // "Old/Sounds/click" is passed over.
            if (text.rfind(prefix, 0) != 0 || text.find(':') != std::string::npos) continue;
            const std::string name = text.substr(prefix.size());
            // Both names must belong to objects of this one file. If it has an object "Slide" but
            // none called "Sounds", then "Sounds/Slide" still counts as a clip.
            if (object_names.count("Sounds") && object_names.count(name)) continue;
            clips[name].insert(std::filesystem::relative(entry.path(), kContent).string());
        }
    }
    return clips;
}

using GeneratedSoundsTest = AudioRunFixture;

TEST_F(GeneratedSoundsTest, EverySoundTheContentNamesIsSynthesisedAndLoads) {
    const json all = recipes();
    const auto clips = clips_named_by_content();
    // An empty map would let the loop below pass without checking anything, so one known clip has
    // to be found first.
    ASSERT_TRUE(clips.count("click")) << "the scan found none of the content's sounds";
    for (const auto& [name, files] : clips) {
        std::string named_in;
        for (const auto& f : files) named_in += " " + f;
        SCOPED_TRACE("Sounds/" + name + ", named in" + named_in);
        EXPECT_TRUE(all.contains(name)) << "no recipe in sound_recipes.json";
        const auto path = generated_wav(name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const WavSamples wav = read_wav_samples(path);
        const auto clip = Resources::LoadAudioClip("Sounds/" + name);
        ASSERT_TRUE(clip) << "the engine cannot load " << path;
        // Compares the engine's idea of the length with the samples in the file; 0.002 s is about
        // 44 samples at 22050 Hz.
        EXPECT_NEAR(clip->length(), wav.seconds(), 0.002);
    }
}

TEST_F(GeneratedSoundsTest, EveryRecipeIsAudibleMonoAndUnclipped) {
    const json all = recipes();
    // Goes by the recipes rather than by the content's names, so a sound that no content file asks
    // for is checked as well.
    for (const auto& [name, recipe] : all.items()) {
        SCOPED_TRACE(name);
        const WavSamples wav = read_wav_samples(generated_wav(name));
        EXPECT_EQ(wav.sample_rate, 22050);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_GT(wav.seconds(), 0.02);
        // Full scale is 1; the synthesiser keeps a mix below about -1 dBFS.
        EXPECT_LT(wav.peak(), 0.95) << "clipped or about to";
        EXPECT_GT(wav.peak(), 0.1) << "too quiet to hear over the music";
        // A single loud sample would satisfy the peak check; the RMS is taken over the samples
        // together and catches a clip that is otherwise empty.
        EXPECT_GT(wav.rms(), 0.01) << "silent";
    }
}

TEST(MenuMusicTest, LoopsOnTheBarWithoutAClick) {
    const json loop = recipes().at("menu_music");
    ASSERT_TRUE(loop.is_object()) << "menu_music is written as a loop";
    const double bars = loop.at("bars"), beats_per_bar = loop.at("beats_per_bar");
    const double beat = loop.at("beat");
    const WavSamples wav = read_wav_samples(generated_wav("menu_music"));
    // front() and back() below are undefined on an empty vector, so the test must stop here.
    ASSERT_FALSE(wav.samples.empty());

    // For example, 4 bars of 4 beats at 0.5 s a beat come to 8 s, or 176400 samples at 22050 Hz.
    // Counting samples as frames relies on the file being mono.
    EXPECT_EQ(static_cast<double>(wav.samples.size()),
              std::round(bars * beats_per_bar * beat * wav.sample_rate))
        << "the file must end exactly on the loop's last bar";
    EXPECT_GE(wav.seconds(), 8.0);
    EXPECT_LE(wav.seconds(), 16.0);
    // The wrap joins the last sample to the first: both must sit at silence.
    EXPECT_LT(std::abs(wav.samples.front()), 0.01);
    EXPECT_LT(std::abs(wav.samples.back()), 0.01);
    // Ends of 0.009 and -0.009 each pass the checks above yet are 0.018 apart, so the step itself
    // is bounded too.
    EXPECT_LT(std::abs(wav.samples.back() - wav.samples.front()), 0.01);
}

}  // namespace
