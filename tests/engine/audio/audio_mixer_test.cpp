/*
 * Checks the mixer's two ways of playing: silent voices that end once advance() has added up the
 * clip's length, and voices on SDL_mixer channels that end in wall time. A shared fixture gives
 * each of its tests a folder for generated sound files and a mixer that is made on first use,
 * unless the test or a derived fixture has already put one in mixer_. Clips must be loaded by the
 * mixer that plays them. Expected errors are caught between log::begin_capture and
 * log::end_capture, and the captured text is compared. The last part builds WAV files byte by byte
 * to check how a clip's length is found from its header.
 */
#include "audio/audio_mixer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "scoped_environment.hpp"
#include "sound_start.hpp"
#include "test_sound_files.hpp"

namespace {

using namespace engine;
using engine::testing::ScopedEnvironment;
using engine::testing::SoundShape;
using engine::testing::wait_for_sound_start;
using engine::testing::write_ogg;
using engine::testing::write_wav;

constexpr float frame_dt = 1.0f / 60.0f;

// Owns a scratch folder and at most one mixer. Tests reach the mixer through mixer(); those that
// need a special one assign mixer_ before the first such call.
class AudioMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold slashes
        // The test name and process id keep test processes that run side by side out of each
        // other's files. The folder is still emptied first, because a process id can come round
        // again with old files left behind.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("grabline_audio_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The mixer goes before the folder, so it is no longer there when the files it loaded from
        // are deleted.
        mixer_.reset();
        std::filesystem::remove_all(dir_);
    }

    AudioMixer& mixer() {
        // Created on first use, so an assignment to mixer_ in a test or a derived SetUp is kept
        // and not replaced by a headless mixer.
        if (!mixer_) mixer_ = AudioMixer::create(/*headless=*/true);
        return *mixer_;
    }
    std::string wav(const std::string& name, const SoundShape& shape) {
        const auto path = dir_ / name;
        write_wav(path, shape);
        return path.string();
    }
    /// A mono 22050 Hz clip of `seconds`.
    std::shared_ptr<const SoundClip> clip_of(float seconds, const std::string& name = "clip.wav") {
        // The frame count is cut to a whole number: 0.5 s gives 11025 frames, and 0.05 s gives
        // 1102 from 1102.5. Length checks on these clips therefore need a small tolerance.
        auto clip = mixer().load_clip(wav(name, {22050, 1, 16, static_cast<int>(seconds * 22050)}));
        EXPECT_TRUE(clip);
        return clip;
    }
    void advance_frames(int frames) {
        for (int i = 0; i < frames; ++i) mixer().advance(frame_dt);
    }

    std::filesystem::path dir_;
    std::unique_ptr<AudioMixer> mixer_;
};

struct LengthCase {
    const char* name;
    SoundShape shape;
    float seconds;
};

// Length is frames divided by sample rate, whatever the channel count or sample size: 12000 stereo
// frames at 48000 Hz last 0.25 s. Counting the samples of both channels would double that. A file
// with no frames still loads, as a clip of length zero.
class AudioClipLength : public AudioMixerTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioClipLength, IsComputedFromTheDecodedSamples) {
    const auto& c = GetParam();
    const std::string path = wav("tone.wav", c.shape);
    const auto clip = mixer().load_clip(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path(), path);
    EXPECT_NEAR(clip->length_seconds(), c.seconds, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Wav, AudioClipLength,
                         ::testing::Values(LengthCase{"mono16_22k", {22050, 1, 16, 11025}, 0.5f},
                                           LengthCase{"stereo16_44k", {44100, 2, 16, 44100}, 1.0f},
                                           LengthCase{"mono8_8k", {8000, 1, 8, 2000}, 0.25f},
                                           LengthCase{"stereo16_48k", {48000, 2, 16, 12000}, 0.25f},
                                           LengthCase{"empty", {22050, 1, 16, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioMixerTest, OggLengthIsKnownWithoutADevice) {
    const auto path = dir_ / "tone.ogg";
    write_ogg(path, {22050, 1, 16, 16538});  // 0.75 s
    const auto clip = mixer().load_clip(path.string());
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length_seconds(), 0.75, 0.002);
}

// The second load of the same path must return the very same object, which comparing the pointers
// shows. The other path holds 4410 frames at 22050 Hz, so its 0.2 s also proves that the clips
// were not mixed up.
TEST_F(AudioMixerTest, ClipsAreLoadedOncePerPath) {
    const std::string a = wav("a.wav", {22050, 1, 16, 2205});
    const std::string b = wav("b.wav", {22050, 1, 16, 4410});
    const auto first = mixer().load_clip(a);
    EXPECT_EQ(mixer().load_clip(a), first);
    const auto other = mixer().load_clip(b);
    ASSERT_TRUE(other);
    EXPECT_NE(other, first);
    EXPECT_NEAR(other->length_seconds(), 0.2, 0.002);
}

// Both voices share one clip but keep their own end times: 0.5 s for the first and 0.8 s for the
// second, which starts after 18 frames. The checks sit 0.05 s away from those ends, so rounding in
// the summed frame times cannot decide them.
TEST_F(AudioMixerTest, SilentVoicePlaysForTheClipLengthOfGameTime) {
    const auto clip = clip_of(0.5f);
    const VoiceId early = mixer().play(*clip, 1.0f, /*loop=*/false);
    ASSERT_NE(early, VoiceId::none);
    EXPECT_TRUE(mixer().is_playing(early));

    advance_frames(18);  // 0.3 s
    const VoiceId late = mixer().play(*clip, 1.0f, false);
    advance_frames(9);  // 0.45 s
    EXPECT_TRUE(mixer().is_playing(early));
    advance_frames(6);  // 0.55 s
    EXPECT_FALSE(mixer().is_playing(early));
    EXPECT_TRUE(mixer().is_playing(late)) << "started 0.3 s later, ends 0.3 s later";
    advance_frames(18);  // 0.85 s
    EXPECT_FALSE(mixer().is_playing(late));
}

// The sleep of 150 ms is longer than the 100 ms clip, so a voice tied to the wall clock would be
// over by the first check. A single step of 0.2 s then ends it, with no need for small frames.
TEST_F(AudioMixerTest, TimeOnlyPassesThroughAdvance) {
    const auto clip = clip_of(0.1f);
    const VoiceId voice = mixer().play(*clip, 1.0f, false);
    usleep(150 * 1000);  // wall time does not end a silent voice
    EXPECT_TRUE(mixer().is_playing(voice));
    mixer().advance(0.2f);
    EXPECT_FALSE(mixer().is_playing(voice));
}

TEST_F(AudioMixerTest, LoopingVoicePlaysUntilStopped) {
    const auto clip = clip_of(0.2f);
    const VoiceId loop = mixer().play(*clip, 0.5f, /*loop=*/true);
    advance_frames(120);  // ten times the clip
    EXPECT_TRUE(mixer().is_playing(loop));
    mixer().stop(loop);
    EXPECT_FALSE(mixer().is_playing(loop));
    mixer().stop(loop);  // stopping twice is harmless
    // The "none" id is accepted as a question and answers false, so callers can ask about a play
    // that was refused.
    EXPECT_FALSE(mixer().is_playing(VoiceId::none));
}

// One looping and one plain voice are started, since a looping voice would never end by itself.
TEST_F(AudioMixerTest, StopAllEndsEveryVoice) {
    const auto clip = clip_of(1.0f);
    const VoiceId a = mixer().play(*clip, 1.0f, true);
    const VoiceId b = mixer().play(*clip, 1.0f, false);
    mixer().stop_all();
    EXPECT_FALSE(mixer().is_playing(a));
    EXPECT_FALSE(mixer().is_playing(b));
}

// Volume is kept within 0 to 1: 2.0 becomes 1 and -1.0 becomes 0. Once stopped, a voice reports 0
// even after a new volume is set, so a late set_volume on an old id has no effect.
TEST_F(AudioMixerTest, VolumeIsClampedAndFollowsTheVoice) {
    const auto clip = clip_of(0.5f);
    const VoiceId voice = mixer().play(*clip, 2.0f, false);
    EXPECT_EQ(mixer().volume(voice), 1.0f);
    mixer().set_volume(voice, 0.25f);
    EXPECT_EQ(mixer().volume(voice), 0.25f);
    mixer().set_volume(voice, -1.0f);
    EXPECT_EQ(mixer().volume(voice), 0.0f);
    mixer().stop(voice);
    mixer().set_volume(voice, 0.5f);  // a stopped voice stays stopped
    EXPECT_FALSE(mixer().is_playing(voice));
    EXPECT_EQ(mixer().volume(voice), 0.0f);
}

// The mixer holds 32 voices, and the 33rd play returns "none" instead of cutting off an older
// sound. No time passes during the loop, so none of the 0.1 s voices can end before the limit is
// reached. The 0.2 s step then finishes them and makes room.
TEST_F(AudioMixerTest, BusyVoicesRefuseMoreUntilSomeFinish) {
    const auto clip = clip_of(0.1f);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 32; ++i) voices.push_back(mixer().play(*clip, 1.0f, false));
    for (VoiceId v : voices) ASSERT_NE(v, VoiceId::none);
    EXPECT_EQ(mixer().play(*clip, 1.0f, false), VoiceId::none);

    mixer().advance(0.2f);
    const VoiceId after = mixer().play(*clip, 1.0f, false);
    EXPECT_NE(after, VoiceId::none);
    EXPECT_TRUE(mixer().is_playing(after));
}

// These two calls are made without looking at a result, so their use of voices is measured
// indirectly: 16 and 16 fill the 32 places, and one more play is refused.
TEST_F(AudioMixerTest, OneShotsAndPositionalSoundsTakeAVoice) {
    const auto clip = clip_of(0.1f);
    for (int i = 0; i < 16; ++i) mixer().play_one_shot(*clip, 1.0f);
    for (int i = 0; i < 16; ++i) mixer().play_at(*clip, {1.0f, 2.0f, 0.0f}, 1.0f);
    EXPECT_EQ(mixer().play(*clip, 1.0f, false), VoiceId::none) << "all 32 voices are busy";
}

// A clip is tied to the mixer that loaded it. Another mixer answers with "none" and a log message,
// so the caller gets an id it can handle like any other refusal.
TEST_F(AudioMixerTest, ClipFromAnotherMixerIsRefused) {
    const auto clip = clip_of(0.5f);
    auto other = AudioMixer::create(true);
    log::begin_capture();
    EXPECT_EQ(other->play(*clip, 1.0f, false), VoiceId::none);
    const std::string logged = log::end_capture();
    EXPECT_NE(logged.find("loaded by another audio mixer"), std::string::npos) << logged;
}

// A clip handle may be held longer than the mixer, and its length must still be readable then.
// Only the length is asked for here; playing needs a mixer.
TEST_F(AudioMixerTest, ClipOutlivesItsMixer) {
    const auto clip = clip_of(0.5f);
    mixer_.reset();
    EXPECT_NEAR(clip->length_seconds(), 0.5, 0.002);
}

// A negative step would turn the clock back, and adding NaN or infinity once would spoil the sum
// for good. The clock must therefore still be exactly zero after all three, with the voice
// untouched.
TEST_F(AudioMixerTest, BadTimeStepsAreIgnoredWithAMessage) {
    const auto clip = clip_of(0.5f);
    const VoiceId voice = mixer().play(*clip, 1.0f, false);
    log::begin_capture();
    mixer().advance(-1.0f);
    mixer().advance(std::numeric_limits<float>::quiet_NaN());
    mixer().advance(std::numeric_limits<float>::infinity());
    const std::string logged = log::end_capture();
    EXPECT_EQ(mixer().clock_seconds(), 0.0);
    EXPECT_TRUE(mixer().is_playing(voice));
    EXPECT_NE(logged.find("error: audio clock: ignoring a time step of -1 s"), std::string::npos)
        << logged;
}

struct BadFileCase {
    const char* name;
    std::string bytes;   // empty: the file is not created
    const char* reason;  // part of the error line
};

class AudioClipBadFile : public AudioMixerTest,
                         public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AudioClipBadFile, IsRefusedWithTheFileNamed) {
    const auto& c = GetParam();
    const auto path = (dir_ / "bad.wav").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load_clip opens the file.
    if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
    log::begin_capture();
    EXPECT_EQ(mixer().load_clip(path), nullptr);
    const std::string logged = log::end_capture();
    // The line must name the full path, so that a broken file can be found from the log alone. The
    // reason after it is checked separately, because it differs from case to case.
    EXPECT_NE(logged.find("error: cannot load sound clip " + path + ": "), std::string::npos)
        << logged;
    EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
}

// The RIFF bytes contain zeros, so their length of 12 is given explicitly; without it the string
// would stop after the fifth byte. The Ogg case begins with the right four letters, which takes it
// past a check of the first bytes, and then holds no valid page.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipBadFile,
    ::testing::Values(
        BadFileCase{"missing", "", "Couldn't open"},
        BadFileCase{"not_sound", "this is not a sound file at all", "Unrecognized audio format"},
        BadFileCase{"one_byte", "x", "Couldn't read first 4 bytes"},
        BadFileCase{"riff_without_format", std::string("RIFF\x04\0\0\0WAVE", 12),
                    "no format chunk"},
        BadFileCase{"ogg_garbage", std::string("OggS") + std::string(60, '\x7f'), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Clips that load are shared per path, but a failure must not be remembered the same way. The same
// path is asked for before and after the file exists, and the second request has to read the disk
// again.
TEST_F(AudioMixerTest, FailedLoadsAreRetriedOnceTheFileIsFixed) {
    const auto path = (dir_ / "later.wav").string();
    log::begin_capture();
    EXPECT_EQ(mixer().load_clip(path), nullptr);
    log::end_capture();
    write_wav(path, {22050, 1, 16, 2205});
    const auto clip = mixer().load_clip(path);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length_seconds(), 0.1, 0.002);
}

struct NoDeviceCase {
    const char* name;
    const char* audio_driver;  // what SDL is told to use as the device
    const char* reason;
};

class AudioMixerWithoutDevice : public AudioMixerTest,
                                public ::testing::WithParamInterface<NoDeviceCase> {};

TEST_P(AudioMixerWithoutDevice, GoesSilentWithOneInfoLineAndActsLikeHeadless) {
    const auto& c = GetParam();
    {
        ScopedEnvironment driver("SDL_AUDIODRIVER", c.audio_driver);
        log::begin_capture();
        // Stored in mixer_ directly, so the later mixer() calls use this one and do not create a
        // headless mixer.
        mixer_ = AudioMixer::create(/*headless=*/false);
        // Starting may still be going on after create() returns. The wait stays inside the block
        // so that the driver setting is in force until the start has finished, and before the log
        // is read.
        ASSERT_TRUE(wait_for_sound_start(*mixer_));
    }
    const std::string logged = log::end_capture();
    EXPECT_FALSE(mixer_->audible());
    // The whole captured text is compared, not searched, so a second line or a repeated message
    // would fail the test.
    EXPECT_EQ(logged, std::string("info: no sound device: playing silently (") + c.reason + ")\n");

    const auto clip = clip_of(0.5f);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length_seconds(), 0.5, 0.002);
    const VoiceId voice = mixer().play(*clip, 1.0f, false);
    // From here the fallback must run on game time as a headless mixer does: 27 frames are 0.45 s
    // of the 0.5 s clip, and 6 more make 0.55 s.
    advance_frames(27);
    EXPECT_TRUE(mixer().is_playing(voice));
    advance_frames(6);
    EXPECT_FALSE(mixer().is_playing(voice));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMixerWithoutDevice,
    ::testing::Values(
        // What this machine meets with its real drivers: SDL itself refusing to start.
        NoDeviceCase{"driver_unavailable", "no_such_driver",
                     "Audio target 'no_such_driver' not available"},
        // What the test runner sets up: only the dummy driver, which plays to nobody.
        NoDeviceCase{"dummy_driver", "dummy", "SDL's dummy audio driver"}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL's dummy driver stands in for a sound card: it consumes samples in real time, so voices on
// it run on SDL_mixer channels exactly as on a device.
class AudibleMixerTest : public AudioMixerTest {
  protected:
    void SetUp() override {
        // The base SetUp comes first because it makes the folder that clips are written to. mixer_
        // is then filled before a test can call mixer().
        AudioMixerTest::SetUp();
        mixer_ = AudioMixer::create_on_dummy_device();
        ASSERT_TRUE(wait_for_sound_start(*mixer_));
        ASSERT_TRUE(mixer_->audible());
    }
    /// Waits (in wall time: the device plays in wall time) for the voice to end.
    bool ends_within_two_seconds(VoiceId voice) {
        // The deadline turns a voice that never ends into a failed check, where waiting without a
        // limit would hang the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (mixer().is_playing(voice)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

// Both voices use the same 0.05 s clip. When the plain one has ended, the looping one has outlived
// its clip too, so still playing shows that it really repeats.
TEST_F(AudibleMixerTest, ChannelVoicesPlayStopAndLoop) {
    const auto clip = clip_of(0.05f);
    const VoiceId once = mixer().play(*clip, 0.5f, false);
    const VoiceId loop = mixer().play(*clip, 0.75f, true);
    EXPECT_TRUE(mixer().is_playing(once));
    EXPECT_EQ(mixer().volume(loop), 0.75f);
    mixer().set_volume(loop, 0.25f);
    EXPECT_EQ(mixer().volume(loop), 0.25f);

    EXPECT_TRUE(ends_within_two_seconds(once));
    EXPECT_TRUE(mixer().is_playing(loop));
    mixer().stop(loop);
    EXPECT_FALSE(mixer().is_playing(loop));
}

// Voice ids must stay distinct even when a channel is used again. If an id only named its channel,
// stopping the finished voice would silence the new one. The 2 s clip keeps the second voice from
// ending by itself before the last check.
TEST_F(AudibleMixerTest, AVoiceDoesNotClaimItsChannelOnceAnotherSoundTakesIt) {
    const auto short_clip = clip_of(0.05f, "short.wav");
    const auto long_clip = clip_of(2.0f, "long.wav");
    const VoiceId first = mixer().play(*short_clip, 1.0f, false);
    ASSERT_TRUE(ends_within_two_seconds(first));

    const VoiceId second = mixer().play(*long_clip, 1.0f, false);  // takes the freed channel
    EXPECT_FALSE(mixer().is_playing(first));
    mixer().stop(first);
    EXPECT_TRUE(mixer().is_playing(second)) << "stopping the old voice halted the new sound";
}

// The voices loop because this device runs in wall time: plain 0.5 s voices could finish on a slow
// machine while the others are still being started, which would free a channel before the refusal
// is checked.
TEST_F(AudibleMixerTest, BusyChannelsRefuseMoreVoices) {
    const auto clip = clip_of(0.5f);
    for (int i = 0; i < 32; ++i) ASSERT_NE(mixer().play(*clip, 1.0f, true), VoiceId::none);
    EXPECT_EQ(mixer().play(*clip, 1.0f, true), VoiceId::none);
    mixer().stop_all();
    EXPECT_NE(mixer().play(*clip, 1.0f, false), VoiceId::none);
}

TEST(AudioMixerHeadless, IsSilentAndLogsNothing) {
    log::begin_capture();
    const auto mixer = AudioMixer::create(/*headless=*/true);
    mixer->advance(frame_dt);
    const std::string logged = log::end_capture();
    EXPECT_FALSE(mixer->audible());
    EXPECT_FALSE(mixer->starting()) << "a headless run starts no device";
    EXPECT_EQ(logged, "");
}

// An open device, even SDL's dummy one, runs a mixing thread that the process waits for at exit.
TEST(AudioMixerHeadless, OpensNoAudioDevice) {
    // SDL's state belongs to the whole process, so this first makes sure that no earlier test left
    // audio open. Otherwise the check after create() would say nothing about this mixer.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const auto mixer = AudioMixer::create(/*headless=*/true);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A dummy device counts as no device for a normal mixer, and it must be closed again once it has
// been recognised. Checking audible() alone would not show a device that is still open.
TEST(AudioMixerWithoutDevice, LetsNoDummyDeviceRun) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    log::begin_capture();
    const auto mixer = AudioMixer::create(/*headless=*/false);
    ASSERT_TRUE(wait_for_sound_start(*mixer));
    log::end_capture();
    EXPECT_FALSE(mixer->audible());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the dummy driver was left open";
}

/// A WAV file put together chunk by chunk, for headers the tone writer never makes.
std::string riff(const std::vector<std::string>& chunks) {
    // RIFF sizes are stored with the lowest byte first: 44 becomes 2C 00 00 00. Writing the bytes
    // one by one gives the same file on machines of either byte order.
    auto le32 = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24 & 0xFF)};
    };
    std::string body = "WAVE";
    for (const std::string& c : chunks) body += c;
    // The size counts "WAVE" and the chunks, but not the eight bytes of "RIFF" and the size
    // itself. With no chunks it would be 4.
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

// The size field holds the length without the padding: "abc" is written with size 3 followed by
// four bytes. A reader must skip the extra byte itself to find the next chunk.
std::string chunk(const std::string& id, const std::string& bytes) {
    std::string out = id;
    const auto n = static_cast<std::uint32_t>(bytes.size());
    out += std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24)};
    out += bytes;
    if (bytes.size() % 2) out += '\0';  // chunks are padded to an even size
    return out;
}

/// A format chunk: `encoding`, mono, `rate` Hz, `block` bytes a frame.
std::string format(std::uint16_t encoding, std::uint32_t rate, std::uint16_t block) {
    // Starts as 16 zero bytes, and the fields are filled in at their fixed offsets. The
    // bytes-per-second field at offset 8 stays zero, and the sample size at offset 14 is 16 for
    // all encodings, so a right length has to come from the rate and the block size.
    std::string f(16, '\0');
    f[0] = char(encoding & 0xFF);
    f[1] = char(encoding >> 8);
    f[2] = 1;
    // Stores the rate with its lowest byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    for (int i = 0; i < 4; ++i) f[4 + i] = char(rate >> (8 * i) & 0xFF);
    f[12] = char(block & 0xFF);
    f[13] = char(block >> 8);
    f[14] = 16;
    return chunk("fmt ", f);
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    double seconds;  // negative: refused
    const char* reason;
};

class AudioClipHeader : public AudioMixerTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(AudioClipHeader, GivesTheLengthWithoutDecoding) {
    const auto& c = GetParam();
    const auto path = (dir_ / "made.wav").string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    log::begin_capture();
    const auto clip = mixer().load_clip(path);
    const std::string logged = log::end_capture();
    // A refused file must give no clip and the expected reason in the log. The test returns here
    // because there is no length left to check.
    if (c.seconds < 0) {
        EXPECT_FALSE(clip);
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        return;
    }
    ASSERT_TRUE(clip) << logged;
    // These lengths come from exact counts, so the tolerance is far tighter than for the generated
    // tones.
    EXPECT_NEAR(clip->length_seconds(), c.seconds, 1e-6);
}

// For plain samples the length is data bytes / block / rate: 8000 / 2 / 8000 is 0.5 s, and 4000 /
// 4 / 1000 is 1 s. For the compressed format, block size alone does not tell how many frames a
// block holds, so the count comes from the "fact" chunk: 0xFA is 250 frames, or 0.25 s at 1000 Hz.
// Without that chunk the file is refused. The odd-sized first chunk checks that its padding byte
// is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipHeader,
    ::testing::Values(
        HeaderCase{
            "odd_sized_chunk_before_the_format",
            riff({chunk("LIST", "abc"), format(1, 8000, 2), chunk("data", std::string(8000, 0))}),
            0.5, ""},
        HeaderCase{"float_samples", riff({format(3, 1000, 4), chunk("data", std::string(4000, 0))}),
                   1.0, ""},
        HeaderCase{"compressed_with_a_frame_count",
                   riff({format(2, 1000, 256), chunk("fact", std::string("\xfa\0\0\0", 4)),
                         chunk("data", std::string(512, 0))}),
                   0.25, ""},
        HeaderCase{"compressed_without_a_frame_count",
                   riff({format(2, 1000, 256), chunk("data", std::string(512, 0))}), -1,
                   "gives no length"},
        HeaderCase{"data_before_the_format",
                   riff({chunk("data", std::string(10, 0)), format(1, 8000, 2)}), -1,
                   "no format chunk before its data"},
        HeaderCase{"no_data", riff({format(1, 8000, 2)}), -1, "no data chunk"},
        HeaderCase{"zero_rate", riff({format(1, 0, 2), chunk("data", "xx")}), -1, "no sample rate"},
        HeaderCase{"not_wave", "RIFFxxxxAVI LIST", -1, "no WAVE header"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
