// Resources::LoadAudioClip and install_audio: which file a resource path finds, what is kept,
// what is said about files that are missing or broken, and how the sound clock is driven.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_run_fixture.hpp"
#include "engine/core/log.hpp"
#include "scoped_environment.hpp"
#include "sound_start.hpp"

namespace {

using namespace engine;
using engine::testing::AudioRunFixture;
using engine::testing::frame_dt;
using engine::testing::ScopedEnvironment;

using LoadAudioClipTest = AudioRunFixture;

// The two Grab files differ in length, so the length tells which one was loaded. Drop exists only
// as a WAV and shows that the search goes on when there is no OGG.
TEST_F(LoadAudioClipTest, OggIsPreferredOverWav) {
    write_clip_ogg("Sounds/Grab", 0.75f);
    write_clip_wav("Sounds/Grab", 0.25f);
    write_clip_wav("Sounds/Drop", 0.25f);

    const auto grab = Resources::LoadAudioClip("Sounds/Grab");
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->path(), "Sounds/Grab");
    EXPECT_NEAR(grab->length(), 0.75f, 0.002f) << "the WAV was taken";
    const auto drop = Resources::LoadAudioClip("Sounds/Drop");
    ASSERT_TRUE(drop);
    EXPECT_NEAR(drop->length(), 0.25f, 0.002f);
}

// The build writes synthesised sounds to a second folder; the content folder still wins.
TEST_F(LoadAudioClipTest, TheGeneratedFolderServesWhatTheContentFolderLacks) {
    const auto generated =
        std::filesystem::path(::testing::TempDir()) / "grabline-generated-sounds";
    // Clears whatever an interrupted earlier run left behind, so that only the two clips written
    // below are found.
    std::filesystem::remove_all(generated);
    std::filesystem::create_directories(generated / "Sounds");
    engine::testing::SoundShape half_second;
    // 11025 frames at 22050 Hz last 0.5 s, twice the length of the content folder's "Both", which
    // lets the lengths tell the two folders apart.
    half_second.frames = 11025;
    engine::testing::write_wav(generated / "Sounds/Made.wav", half_second);
    engine::testing::write_wav(generated / "Sounds/Both.wav", half_second);
    write_clip_wav("Sounds/Both", 0.25f);
    // The generated root is static state shared by the whole process, so the old value is kept to
    // be put back.
    const std::string previous_generated = Resources::generated_root();
    Resources::set_generated_root(generated.string());

    const auto made = Resources::LoadAudioClip("Sounds/Made");
    const auto both = Resources::LoadAudioClip("Sounds/Both");
    // Restored before the first ASSERT, which returns from the test when it fails and would
    // otherwise leave later tests looking in a deleted folder.
    Resources::set_generated_root(previous_generated);
    std::filesystem::remove_all(generated);

    ASSERT_TRUE(made);
    EXPECT_NEAR(made->length(), 0.5f, 0.002f);
    ASSERT_TRUE(both);
    EXPECT_NEAR(both->length(), 0.25f, 0.002f) << "the content folder's clip comes first";
}

// Equal results for the same path show that the first clip was kept. The second path guards
// against a cache that hands back the last clip whatever was asked for.
TEST_F(LoadAudioClipTest, EachPathIsLoadedOnce) {
    write_clip_wav("tick", 0.1f);
    write_clip_wav("tock", 0.1f);
    const auto tick = Resources::LoadAudioClip("tick");
    ASSERT_TRUE(tick);
    EXPECT_EQ(Resources::LoadAudioClip("tick"), tick);
    EXPECT_NE(Resources::LoadAudioClip("tock"), tick);
}

TEST_F(LoadAudioClipTest, MissingClipIsNullWithOnlyADebugLine) {
    log::begin_capture();
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/None"), nullptr);
    EXPECT_EQ(Resources::LoadAudioClip(""), nullptr);
    const std::string logged = log::end_capture();
    EXPECT_EQ(logged.find("error:"), std::string::npos) << logged;
    EXPECT_NE(logged.find("debug: no sound clip \"Sounds/None\""), std::string::npos) << logged;

    // The same path is asked for again once its file exists, so a remembered failure would show up
    // as a null here.
    write_clip_wav("Sounds/None", 0.1f);
    EXPECT_TRUE(Resources::LoadAudioClip("Sounds/None")) << "a miss must not be kept";
}

struct BrokenFileCase {
    const char* name;
    const char* extension;
    std::string bytes;
};

class LoadAudioClipBrokenFile : public AudioRunFixture,
                                public ::testing::WithParamInterface<BrokenFileCase> {};

// The search settles on the first file it finds, not the first that decodes: a broken OGG gives
// null and an error although the WAV beside it is good.
TEST_P(LoadAudioClipBrokenFile, IsNullWithAnErrorNamingTheFile) {
    const auto& c = GetParam();
    const auto file = file_for("broken", c.extension);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the clip is loaded.
    std::ofstream(file, std::ios::binary) << c.bytes;
    write_clip_wav("broken", 0.1f);  // a good WAV beside a broken OGG does not hide it

    log::begin_capture();
    EXPECT_EQ(Resources::LoadAudioClip("broken"), nullptr);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("error: cannot load sound clip " + file.string() + ": "),
              std::string::npos)
        << logged;
}

// Three ways to fail: no Ogg signature at all, the right first four bytes followed by junk, and a
// file with nothing in it.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadAudioClipBrokenFile,
    ::testing::Values(BrokenFileCase{"ogg_of_text", ".ogg", "not a sound at all"},
                      BrokenFileCase{"ogg_of_ogg_garbage", ".ogg",
                                     std::string("OggS") + std::string(60, '\x7f')},
                      BrokenFileCase{"empty_ogg", ".ogg", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadAudioClipTest, BrokenWavIsNullWithAnErrorNamingTheFile) {
    const auto file = file_for("Sounds/Bad", ".wav");
    // The length 12 is needed because the literal holds zero bytes; without it the string would
    // end after "RIFF\x04". The result is a RIFF header whose size of 4 covers just "WAVE", with
    // no format or data chunk.
    std::ofstream(file, std::ios::binary) << std::string("RIFF\x04\0\0\0WAVE", 12);
    log::begin_capture();
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Bad"), nullptr);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("error: cannot load sound clip " + file.string() + ": "),
              std::string::npos)
        << logged;
}

// Uses a bare Runtime on which install_audio has not been called. The error quotes the resource
// path, as no file has been looked up for it to name.
TEST(LoadAudioClipWithoutSound, IsAClearErrorWhenSoundIsNotInstalled) {
    Runtime rt;
    log::begin_capture();
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Grab"), nullptr);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("error: cannot load sound clip \"Sounds/Grab\": sound is not set up for "
                          "this run (install_audio)"),
              std::string::npos)
        << logged;
}

TEST(InstallAudio, HeadlessIsSilentAndSaysNothing) {
    Runtime rt;
    log::begin_capture();
    install_audio(rt, /*headless=*/true);
    const std::string logged = log::end_capture();
    // A silent run still gets a mixer, so callers find the service whether or not anything can be
    // heard.
    ASSERT_NE(rt.service<AudioMixer>(), nullptr);
    EXPECT_FALSE(rt.service<AudioMixer>()->audible());
    EXPECT_EQ(logged, "");
}

TEST(InstallAudio, WithoutASoundDeviceSaysSoOnceAndGoesOn) {
    Runtime rt;
    {
        // The setting must last until the device has finished opening, which may be after
        // install_audio returns; hence the wait sits inside this scope.
        ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");  // how this machine is: no device
        log::begin_capture();
        install_audio(rt, /*headless=*/false);
        ASSERT_NE(rt.service<AudioMixer>(), nullptr);
        // The device opens on its own thread; the frame that finds it done says what it found.
        ASSERT_TRUE(engine::testing::wait_for_sound_start(*rt.service<AudioMixer>()));
    }
    const std::string logged = log::end_capture();
    ASSERT_NE(rt.service<AudioMixer>(), nullptr);
    EXPECT_FALSE(rt.service<AudioMixer>()->audible());
    // Comparing the whole log, not searching it, is what proves the line is said once and nothing
    // else with it.
    EXPECT_EQ(logged, "info: no sound device: playing silently (SDL's dummy audio driver)\n");
}

TEST(InstallAudio, ClockFollowsScaledGameTimeAfterTheHooksAlreadyThere) {
    Runtime rt;
    std::vector<double> clock_seen_by_earlier_hook;
    // Added before install_audio so that it runs ahead of the hook that moves the clock, and
    // therefore sees the time as the previous frame left it.
    rt.hooks().after_time.add([&](Runtime& r) {
        const auto* mixer = r.service<AudioMixer>();
        // -1 marks a frame with no mixer, which cannot be confused with a clock that starts at 0.
        clock_seen_by_earlier_hook.push_back(mixer ? mixer->clock_seconds() : -1);
    });
    install_audio(rt, true);
    install_audio(rt, true);  // a second call must not drive the clock twice
    const AudioMixer* mixer = rt.service<AudioMixer>();

    rt.run_frame(frame_dt);
    // Had the second install_audio added another hook, the clock would stand at twice frame_dt
    // here.
    EXPECT_DOUBLE_EQ(mixer->clock_seconds(), frame_dt);
    rt.time().set_time_scale(0.5f);
    rt.run_frame(frame_dt);
    // The clock sums the frames' scaled float steps.
    EXPECT_DOUBLE_EQ(mixer->clock_seconds(),
                     static_cast<double>(frame_dt) + static_cast<double>(frame_dt * 0.5f));
    // The first frame sees 0 and the second sees one full step. The half-speed step is added after
    // the hook's second look, so it does not appear.
    EXPECT_EQ(clock_seen_by_earlier_hook, (std::vector<double>{0.0, frame_dt})) << "hook lost";
}

}  // namespace
