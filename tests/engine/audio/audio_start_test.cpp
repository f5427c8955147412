// The sound device opens on a thread of its own while the first frames run: what is asked for
// meanwhile, what a run without the library or a device does, and a run that ends while the
// device is still opening.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_mixer.hpp"
#include "audio/mixer_library.hpp"
#include "engine/core/log.hpp"
#include "scoped_environment.hpp"
#include "sound_start.hpp"
#include "test_sound_files.hpp"

namespace {

using namespace engine;
using engine::testing::ScopedEnvironment;
using engine::testing::wait_for_sound_start;
using engine::testing::write_wav;

constexpr float frame_dt = 1.0f / 60.0f;

/// Holds the opening thread at one step until the test lets it go, or until the mixer is being
/// destroyed; bounded, so a fault shows as a failure rather than a hang.
class StartGate {
  public:
    explicit StartGate(AudioStartStep at) : at_(at) {}

    AudioStartOptions options(const char* library = mixer_soname) {
        AudioStartOptions o;
        o.library = library;
        o.on_step = [this](AudioStartStep step, const std::atomic<bool>& cancelled) {
            if (step != at_) return;
            reached_ = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!open_ && !cancelled && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            saw_cancel_ = cancelled.load();
        };
        return o;
    }
    void open() { open_ = true; }
    /// Waits until the opening thread stands at the gate; false after ten seconds.
    bool wait_until_reached() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reached_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return reached_;
    }
    bool saw_cancel() const { return saw_cancel_; }

  private:
    AudioStartStep at_;
    std::atomic<bool> open_{false}, reached_{false}, saw_cancel_{false};
};

class AudioStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("grabline_audio_start_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        mixer_.reset();
        std::filesystem::remove_all(dir_);
    }

    /// A mono 22050 Hz clip of `seconds`, loaded by the mixer.
    std::shared_ptr<const SoundClip> clip_of(float seconds, const std::string& name) {
        const auto path = dir_ / name;
        write_wav(path, {22050, 1, 16, static_cast<int>(seconds * 22050)});
        auto clip = mixer_->load_clip(path.string());
        EXPECT_TRUE(clip);
        return clip;
    }
    /// How many SDL_mixer channels are sounding.
    static int channels_playing() {
        const MixerLibrary* mix = load_mixer_library(nullptr);
        return mix ? mix->playing(-1) : -1;
    }
    /// Waits in wall time (the device plays in wall time, the mixer's clock standing still) for
    /// the voice to end.
    bool ends_within_two_seconds(VoiceId voice) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (mixer_->is_playing(voice)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::filesystem::path dir_;
    std::unique_ptr<AudioMixer> mixer_;
};

TEST_F(AudioStartTest, SoundsAskedForBeforeTheDeviceIsReadyStartOnItOnceItIs) {
    StartGate gate(AudioStartStep::before_loading);
    mixer_ = AudioMixer::create_on_dummy_device(gate.options());
    ASSERT_TRUE(gate.wait_until_reached());
    ASSERT_TRUE(mixer_->starting());

    // Known at once from the header, though nothing can decode it yet.
    const auto beep = clip_of(0.3f, "beep.wav");
    const auto music = clip_of(0.5f, "music.wav");
    EXPECT_NEAR(beep->length_seconds(), 0.3, 0.002);
    const VoiceId one_shot = mixer_->play(*beep, 1.0f, /*loop=*/false);
    const VoiceId loop = mixer_->play(*music, 0.5f, /*loop=*/true);
    mixer_->set_volume(loop, 0.25f);
    mixer_->advance(frame_dt);
    EXPECT_TRUE(mixer_->starting());
    EXPECT_FALSE(mixer_->audible());
    EXPECT_TRUE(mixer_->is_playing(one_shot)) << "waiting counts as playing, as when silent";
    EXPECT_TRUE(mixer_->is_playing(loop));

    gate.open();
    ASSERT_TRUE(wait_for_sound_start(*mixer_));
    ASSERT_TRUE(mixer_->audible());
    EXPECT_EQ(channels_playing(), 2) << "both waiting sounds start on the device";
    EXPECT_EQ(mixer_->volume(loop), 0.25f) << "the volume set while waiting is kept";
    // The mixer's clock stands still from here: only a sound on the device ends by itself.
    EXPECT_TRUE(ends_within_two_seconds(one_shot));
    EXPECT_TRUE(mixer_->is_playing(loop));
    mixer_->stop(loop);
    EXPECT_EQ(channels_playing(), 0);
}

TEST_F(AudioStartTest, AOneShotWhoseLengthHasGoneByIsNotStartedLate) {
    StartGate gate(AudioStartStep::before_loading);
    mixer_ = AudioMixer::create_on_dummy_device(gate.options());
    ASSERT_TRUE(gate.wait_until_reached());
    const auto beep = clip_of(0.05f, "beep.wav");
    const auto music = clip_of(0.5f, "music.wav");
    const VoiceId stale = mixer_->play(*beep, 1.0f, false);
    const VoiceId loop = mixer_->play(*music, 1.0f, true);
    for (int i = 0; i < 6; ++i) mixer_->advance(frame_dt);  // 0.1 s: the beep is over
    EXPECT_FALSE(mixer_->is_playing(stale));

    gate.open();
    ASSERT_TRUE(wait_for_sound_start(*mixer_));
    EXPECT_EQ(channels_playing(), 1) << "only the loop is still due";
    EXPECT_TRUE(mixer_->is_playing(loop));
    EXPECT_FALSE(mixer_->is_playing(stale));
}

TEST_F(AudioStartTest, ASoundAskedForUnderAPauseIsHeardOnlyAfterIt) {
    StartGate gate(AudioStartStep::before_loading);
    mixer_ = AudioMixer::create_on_dummy_device(gate.options());
    ASSERT_TRUE(gate.wait_until_reached());
    const auto beep = clip_of(0.05f, "beep.wav");
    mixer_->set_paused(true);  // a full-screen ad
    const VoiceId voice = mixer_->play(*beep, 1.0f, false);

    gate.open();
    ASSERT_TRUE(wait_for_sound_start(*mixer_));
    ASSERT_TRUE(mixer_->audible());
    EXPECT_EQ(channels_playing(), 0) << "nothing is heard under the pause";
    EXPECT_TRUE(mixer_->is_playing(voice));
    mixer_->set_paused(false);
    EXPECT_EQ(channels_playing(), 1);
    EXPECT_TRUE(ends_within_two_seconds(voice)) << "it plays on the device once the pause ends";
}

struct SilentStartCase {
    const char* name;
    const char* audio_driver;  // SDL_AUDIODRIVER while the device opens
    const char* library;       // the soname SDL2_mixer is loaded by
    const char* line;          // the one line said
};

class AudioStartSilently : public AudioStartTest,
                           public ::testing::WithParamInterface<SilentStartCase> {};

TEST_P(AudioStartSilently, SaysSoInOneLineAndKeepsTimeLikeHeadless) {
    const auto& c = GetParam();
    std::string logged;
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", c.audio_driver);
        AudioStartOptions options;
        options.library = c.library;
        log::begin_capture();
        mixer_ = AudioMixer::create(AudioOutputMode::device, options);
        const auto clip = clip_of(0.5f, "tone.wav");
        const VoiceId early = mixer_->play(*clip, 1.0f, false);
        ASSERT_TRUE(wait_for_sound_start(*mixer_));
        logged = log::end_capture();
        EXPECT_FALSE(mixer_->audible());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a device was left open";

        // Asked for while starting or after: either keeps the clip's length of game time.
        const VoiceId late = mixer_->play(*clip, 1.0f, false);
        for (int i = 0; i < 27; ++i) mixer_->advance(frame_dt);
        EXPECT_TRUE(mixer_->is_playing(early));
        EXPECT_TRUE(mixer_->is_playing(late));
        for (int i = 0; i < 6; ++i) mixer_->advance(frame_dt);
        EXPECT_FALSE(mixer_->is_playing(early));
        EXPECT_FALSE(mixer_->is_playing(late));
    }
    // Debug lines (what was waiting for the device) are not shown to a player.
    std::vector<std::string> shown;
    std::istringstream lines(logged);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("debug: ", 0) != 0) shown.push_back(line);
    ASSERT_EQ(shown.size(), 1u) << logged;
    EXPECT_EQ(shown[0].rfind("info: ", 0), 0u) << logged;
    EXPECT_NE(shown[0].find(c.line), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioStartSilently,
    ::testing::Values(
        SilentStartCase{"no_library", "dummy", "libgrabline-no-such-mixer.so.0",
                        "no sound library: playing silently (libgrabline-no-such-mixer.so.0: "
                        "cannot open shared object file"},
        SilentStartCase{"no_driver", "no_such_driver", mixer_soname,
                        "no sound device: playing silently (Audio target 'no_such_driver' not "
                        "available)"},
        SilentStartCase{"dummy_driver", "dummy", mixer_soname,
                        "no sound device: playing silently (SDL's dummy audio driver)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndDuringStartCase {
    const char* name;
    AudioStartStep step;  // where the opening thread is when the run ends
};

class AudioStartEndedEarly : public AudioStartTest,
                             public ::testing::WithParamInterface<EndDuringStartCase> {};

TEST_P(AudioStartEndedEarly, WaitsForTheOpeningThreadAndClosesWhatItOpened) {
    StartGate gate(GetParam().step);
    mixer_ = AudioMixer::create_on_dummy_device(gate.options());
    const auto clip = clip_of(0.5f, "tone.wav");
    mixer_->play(*clip, 1.0f, true);
    ASSERT_TRUE(gate.wait_until_reached());
    EXPECT_TRUE(mixer_->starting());

    mixer_.reset();  // never let go: only the end of the run frees the gate
    EXPECT_TRUE(gate.saw_cancel()) << "the opening thread was not told the run ended";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device was left open";
    EXPECT_NEAR(clip->length_seconds(), 0.5, 0.002) << "a clip outlives its mixer";

    // Sound starts again cleanly afterwards.
    mixer_ = AudioMixer::create_on_dummy_device();
    ASSERT_TRUE(wait_for_sound_start(*mixer_));
    EXPECT_TRUE(mixer_->audible());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AudioStartEndedEarly,
    ::testing::Values(EndDuringStartCase{"before_loading", AudioStartStep::before_loading},
                      EndDuringStartCase{"with_the_device_open", AudioStartStep::device_opened}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
