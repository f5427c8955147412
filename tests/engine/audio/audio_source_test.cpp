// AudioSource in a headless run: sounds last their clip's length of game time, and the source's
// life (disable, hide, destroy) ends what it plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio_run_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/core/state_report.hpp"

namespace {

using namespace engine;
using engine::testing::AudioRunFixture;

// Gives each test two clips by resource name: "half" lasts 30 frames at normal speed and "long"
// lasts 120. Both are written after the base SetUp, which creates the resource folder.
class AudioSourceTest : public AudioRunFixture {
  protected:
    void SetUp() override {
        AudioRunFixture::SetUp();
        write_clip_wav("half", 0.5f);
        write_clip_wav("long", 2.0f);
    }
};

struct TimeScaleCase {
    const char* name;
    float time_scale;
    int frames_heard;  // frames of 1/60 s during which a 0.5 s clip is playing
};

class AudioSourceTimeScale : public AudioSourceTest,
                             public ::testing::WithParamInterface<TimeScaleCase> {};

// A frame adds 1/60 s times the scale, so 0.5 s takes 30 frames at normal speed, 60 at half speed
// and 15 at double speed. Checking one frame before the end and again at the end pins the length
// to a single frame.
TEST_P(AudioSourceTimeScale, PlaysForExactlyTheClipLengthOfGameTime) {
    const auto& c = GetParam();
    rt().time().set_time_scale(c.time_scale);
    AudioSource& source = add_source("half");
    ASSERT_TRUE(source.clip());
    EXPECT_NEAR(source.clip()->length(), 0.5f, 0.002f);

    source.Play();
    EXPECT_TRUE(source.isPlaying());
    run_frames(c.frames_heard - 1);
    EXPECT_TRUE(source.isPlaying())
        << "ended early, at " << rt().time().time() << " s of game time";
    run_frames(1);
    EXPECT_FALSE(source.isPlaying()) << "still playing at " << rt().time().time() << " s";
}

INSTANTIATE_TEST_SUITE_P(Scales, AudioSourceTimeScale,
                         ::testing::Values(TimeScaleCase{"normal", 1.0f, 30},
                                           TimeScaleCase{"half_speed", 0.5f, 60},
                                           TimeScaleCase{"double_speed", 2.0f, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// 15 frames use up half of the clip. The 600 frames at scale zero add no game time, so exactly 15
// more are needed to finish it.
TEST_F(AudioSourceTest, PausedGameHoldsItsSounds) {
    AudioSource& source = add_source("half");
    source.Play();
    run_frames(15);
    rt().time().set_time_scale(0);
    run_frames(600);
    EXPECT_TRUE(source.isPlaying());
    rt().time().set_time_scale(1);
    run_frames(15);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource& source = add_source("half", /*loop=*/true);
    source.Play();
    run_frames(300);  // ten times the clip
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // isPlaying() alone could be false while the mixer still plays the sound. Counting the free
    // voices shows that the voice was really given back.
    EXPECT_EQ(free_voices(), 32) << "the stopped voice still holds a mixer voice";
    source.Stop();  // stopping twice is harmless
}

// A source has one voice for Play, so a second Play replaces the first and does not layer over it;
// hence 31 free voices and not 30. After 40 frames in all, the first start would be over, but the
// restarted clip is only at frame 20. It ends 10 frames later, at its own frame 30.
TEST_F(AudioSourceTest, PlayRestartsTheSourcesOwnVoice) {
    AudioSource& source = add_source("half");
    source.Play();
    run_frames(20);
    source.Play();
    EXPECT_EQ(free_voices(), 31) << "the first voice was not cut off";
    run_frames(20);  // 40 frames after the first Play, 20 after the second
    EXPECT_TRUE(source.isPlaying());
    run_frames(10);
    EXPECT_FALSE(source.isPlaying());
}

// One-shots take voices of their own beside the one that Play uses: three sounds leave 29 of 32
// free. After 30 frames the 0.5 s clip is over and returns its voice, while both 2 s one-shots go
// on.
TEST_F(AudioSourceTest, PlayOneShotPlaysOverPlayWithoutStoppingIt) {
    AudioSource& source = add_source("half");
    const auto shot = Resources::LoadAudioClip("long");
    ASSERT_TRUE(shot);
    source.Play();
    source.PlayOneShot(shot);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(free_voices(), 29) << "the main voice and two one-shots";

    run_frames(30);  // the main clip is over, the one-shots are not
    EXPECT_FALSE(source.isPlaying()) << "isPlaying is about what Play started";
    EXPECT_EQ(free_voices(), 30);
    source.Stop();
    EXPECT_EQ(free_voices(), 30) << "Stop is for Play; one-shots play on";
}

// The sound takes a mixer voice, as the count of 31 shows, yet isPlaying() stays false because
// Play was never called.
TEST_F(AudioSourceTest, OneShotAloneIsNotWhatIsPlayingReports) {
    AudioSource& source = add_source("");
    source.PlayOneShot(Resources::LoadAudioClip("half"));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(free_voices(), 31);
}

// The 2 s clip must survive the source's destruction and still end by itself. The two runs make
// 121 frames, just past its 120, and then all 32 voices are free again.
TEST_F(AudioSourceTest, PlayClipAtPointBelongsToNoSource) {
    GameObject& object = scene().create_object("Spot");
    AudioSource& source = add_source("", false, false, &object);
    AudioSource::PlayClipAtPoint(Resources::LoadAudioClip("long"), {1, 2, 0});
    destroy(source);
    run_frames(1);
    EXPECT_EQ(free_voices(), 31) << "destroying a source ended a sound it does not own";
    run_frames(120);
    EXPECT_EQ(free_voices(), 32);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheObjectBecomesActive) {
    GameObject& object = scene().create_object("Music");
    // Hidden before the source is attached, so that attaching does not already start the clip.
    object.set_active(false);
    AudioSource& source = add_source("half", false, /*play_on_awake=*/true, &object);
    EXPECT_FALSE(source.isPlaying()) << "a hidden object plays nothing";

    object.set_active(true);
    EXPECT_TRUE(source.isPlaying());
    run_frames(20);
    object.set_active(false);
    EXPECT_FALSE(source.isPlaying());
    object.set_active(true);
    // 40 frames have now passed since the first showing, which is more than the clip's 30. It can
    // only be playing because the second showing began it again at zero.
    run_frames(20);
    EXPECT_TRUE(source.isPlaying()) << "shown again, the clip starts over";
}

TEST_F(AudioSourceTest, PlayOnAwakeInASceneBeingActivated) {
    auto next = std::make_unique<Scene>("Next", 1);
    auto source = std::make_unique<AudioSource>();
    source->clipPath = "half";
    source->playOnAwake = true;
    // The reference is taken while the scene is still being built. It stays good after the move
    // below, because moving the unique_ptr hands over the scene without moving the objects in it.
    AudioSource& ref =
        static_cast<AudioSource&>(next->create_object("Music").attach(std::move(source)));
    EXPECT_FALSE(ref.clip()) << "nothing loads before the scene runs";
    rt().activate_scene(std::move(next));
    EXPECT_TRUE(ref.isPlaying());
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeNothingStartsByItself) {
    AudioSource& source = add_source("half");
    run_frames(1);
    EXPECT_FALSE(source.isPlaying());
}

// Unlike Stop, disabling also ends the one-shots, so all 32 voices must be free. Enabling again
// does not resume the loop that was cut off.
TEST_F(AudioSourceTest, DisablingStopsEverythingTheSourcePlays) {
    AudioSource& source = add_source("long", /*loop=*/true);
    source.Play();
    source.PlayOneShot(source.clip());
    source.set_enabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(free_voices(), 32);

    source.set_enabled(true);
    EXPECT_FALSE(source.isPlaying()) << "no playOnAwake: enabling again starts nothing";
    // The capture covers a Play on a disabled source, which must be ignored without an error line.
    log::begin_capture();
    source.set_enabled(false);
    source.Play();
    const std::string logged = log::end_capture();
    EXPECT_FALSE(source.isPlaying()) << "a disabled source cannot play";
    EXPECT_EQ(logged.find("error:"), std::string::npos) << logged;
}

// The child itself is never switched off; only its parent is. The source has to react to whether
// its object is active in the hierarchy.
TEST_F(AudioSourceTest, HidingAParentStopsTheSource) {
    GameObject& parent = scene().create_object("Parent");
    GameObject& child = parent.create_child("Speaker");
    AudioSource& source = add_source("long", true, false, &child);
    source.Play();
    parent.set_active(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(free_voices(), 32);
}

// The main voice loops and the one-shot lasts 2 s, so neither could have ended by itself within
// the one frame that runs here.
TEST_F(AudioSourceTest, DestroyingStopsTheSource) {
    AudioSource& source = add_source("long", /*loop=*/true);
    source.Play();
    source.PlayOneShot(source.clip());
    destroy(source.game_object());
    run_frames(1);
    EXPECT_EQ(free_voices(), 32);
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingAndIsNoError) {
    // Capturing starts before the source is made, because playOnAwake already looks for the clip
    // while it is being attached.
    log::begin_capture();
    AudioSource& source = add_source("not/there", false, /*play_on_awake=*/true);
    source.Play();
    // clip() is null here, so this also checks that PlayOneShot accepts a null clip.
    source.PlayOneShot(source.clip());
    const std::string logged = log::end_capture();
    EXPECT_FALSE(source.clip());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(free_voices(), 32);
    EXPECT_EQ(logged.find("error:"), std::string::npos) << logged;
}

// The clip fulfils the AudioClip interface, but no mixer loaded it, so there are no samples to
// play. set_clip accepts it and the refusal comes at Play, with a message naming both the object
// and the clip's path.
TEST_F(AudioSourceTest, ClipMadeOutsideTheEngineIsRefusedWithAMessage) {
    struct MadeUpClip : AudioClip {
        std::string p = "made/up";
        const std::string& path() const override { return p; }
        float length() const override { return 1; }
    };
    AudioSource& source = add_source("");
    source.set_clip(std::make_shared<MadeUpClip>());
    log::begin_capture();
    source.Play();
    const std::string logged = log::end_capture();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NE(logged.find("error: AudioSource on 'Source': cannot play \"made/up\""),
              std::string::npos)
        << logged;
}

// Two sources sit on one object, so the report must tell them apart: the first is listed under the
// object's name and the second with "#1" added. The missing clip is reported as null, not as the
// path that was asked for.
TEST_F(AudioSourceTest, ReportsClipPlayingVolumeAndLoop) {
    GameObject& object = scene().create_object("Speaker");
    AudioSource& first = add_source("half", /*loop=*/true, false, &object);
    first.volume = 0.25f;
    first.Play();
    add_source("not/there", false, false, &object);

    // The component types must be registered before the report is made, since the report is looked
    // up by the name "AudioSource".
    register_audio_components();
    const nlohmann::json report = report_components(rt());
    const auto& sources = report.at("AudioSource");
    // Picks out the four fields under test, so other fields in the report do not affect the
    // comparison. A missing field makes at() throw, which fails the test.
    const auto shown = [](const nlohmann::json& s) {
        return nlohmann::json{{"clip", s.at("clip")},
                              {"isPlaying", s.at("isPlaying")},
                              {"volume", s.at("volume")},
                              {"loop", s.at("loop")}};
    };
    EXPECT_EQ(
        shown(sources.at("Speaker")),
        (nlohmann::json{{"clip", "half"}, {"isPlaying", true}, {"volume", 0.25f}, {"loop", true}}));
    EXPECT_EQ(shown(sources.at("Speaker#1")),
              (nlohmann::json{
                  {"clip", nullptr}, {"isPlaying", false}, {"volume", 1.0f}, {"loop", false}}));
}

// This Runtime never gets install_audio, so there is no mixer to load or play with. The failure
// must be a readable error line and a source without a clip, not a crash.
TEST(AudioSourceWithoutSound, PlayingWithoutInstalledSoundIsAClearError) {
    Runtime rt;
    rt.activate_scene(std::make_unique<Scene>("Silent", 0));
    GameObject& object = rt.scenes().active()->create_object("Speaker");
    // Hidden first, so that Awake waits until clipPath has been set. On an active object,
    // add_component would run Awake before there was a path to load.
    object.set_active(false);
    AudioSource& source = object.add_component<AudioSource>();
    source.clipPath = "half";
    log::begin_capture();
    object.set_active(true);  // Awake loads the clip
    source.Play();
    const std::string logged = log::end_capture();
    EXPECT_FALSE(source.clip());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NE(logged.find("error: cannot load sound clip \"half\": sound is not set up"),
              std::string::npos)
        << logged;
}

}  // namespace
