// The splash: the device class, the first-launch settings, the loading bar and the first-run
// gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/image.hpp"
#include "flow/stored_keys.hpp"
#include "frontend/load_scene_splash.hpp"
#include "frontend/loader.hpp"
#include "frontend/loading_bar_fill.hpp"
#include "frontend/loadingtext.hpp"
#include "game/frontend/frontend_world.hpp"

namespace game::test {
namespace {

/// The splash's parts: the controller, its loading screen with the bar, and the notice.
struct SplashRig {
    engine::GameObject* root = nullptr;
    LoadSceneSplash* splash = nullptr;
    engine::AudioSource* click = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* privacy = nullptr;
    engine::Image* bar = nullptr;
    loadingtext* label = nullptr;
    engine::Text* percent = nullptr;

    /// `fill`: the bar fills itself by a LoadingBarFill; otherwise it stays where the test puts it.
    SplashRig(engine::Scene& scene, bool privacy_shown, bool fill) {
        root = &scene.create_object("Splash");
        // Hidden at first, so finding it active later proves the controller showed it. The bar and
        // its label sit beneath it and cannot run until then.
        loading = &child(*root, "Loading", false);
        privacy = &child(*root, "PrivacyPanel", privacy_shown);
        click = &click_source(*root);
        engine::GameObject& bar_object = loading->create_child("Bar");
        bar = &bar_object.add_component<engine::Image>();
        bar->fillAmount = 0.0f;
        if (fill) bar_object.add_component<LoadingBarFill>();
        percent = &loading->create_child("Percent").add_component<engine::Text>();
        label = &bar_object.add_component<loadingtext>();
        // The label component sits on the bar's own object, where it finds the Image, while the
        // text it writes to is a separate object and has to be assigned.
        label->loading_text = percent;
        splash = &root->add_component<LoadSceneSplash>();
        // Adding the component already ran its Awake, so these references are there only for what
        // runs from the next frame on.
        splash->Loading = loading;
        splash->PrivacyPanel = privacy;
        splash->ClickSound = click;
    }
};

class SplashTest : public FrontendTest {};

TEST_F(SplashTest, DeviceMemoryPicksTheQualityAndFrameRate) {
    struct Case {
        int memory_mb, quality, frame_rate;
    };
    // The limit is inclusive: 3400 MB gets quality 1 at 60 frames a second, and 3399 MB drops to
    // quality 0 at 30.
    for (const Case& c :
         {Case{3400, 1, 60}, Case{8192, 1, 60}, Case{3399, 0, 30}, Case{1024, 0, 30}}) {
        SCOPED_TRACE(std::to_string(c.memory_mb) + " MB");
        set_device_memory(c.memory_mb);
        // Level 7 is neither of the expected results, so a value left over from the previous case
        // cannot pass.
        DisplaySettings::set_quality_level(7);
        DisplaySettings::set_target_frame_rate(30);  // what the app ran at before

        object("Splash").add_component<LoadSceneSplash>();  // Awake runs at once

        EXPECT_EQ(DisplaySettings::quality_level(), c.quality);
        EXPECT_EQ(DisplaySettings::target_frame_rate(), c.frame_rate);
    }
}

TEST_F(SplashTest, BrandNewInstallTurnsEverythingOnAndKeepsTheNotice) {
    // Neither stopped nor normal speed, so any write to the time scale would be noticed.
    rt.time().set_time_scale(0.25f);
    SplashRig s(scene(), /*privacy_shown=*/true, /*fill=*/false);
    s.label->set_enabled(false);  // only the controller here
    frame();

    EXPECT_TRUE(s.loading->active_self());
    EXPECT_TRUE(s.privacy->active_self()) << "the notice keeps the scene's visibility";
    EXPECT_EQ(keys::Sound.get(), 1);
    EXPECT_EQ(keys::Music.get(), 1);
    EXPECT_EQ(keys::Vibrate.get(), 1);
    // Starting the splash does not mark the player as known; the key is written by Updater, the
    // accept button's handler.
    EXPECT_FALSE(keys::FirstTimeInstallOnDevice.exists());
    EXPECT_EQ(rt.time().time_scale(), 0.25f) << "a new install leaves the speed alone";
}

TEST_F(SplashTest, ReturningPlayerSkipsTheNoticeAndKeepsTheSettings) {
    keys::FirstTimeInstallOnDevice.set(1);
    // Sound and vibration are stored as off and music is not stored at all. A returning start must
    // neither turn the first two back on nor fill in the missing one.
    keys::Sound.set(0);
    keys::Vibrate.set(0);
    // Stopped time stands for a game left while paused; the returning start has to bring it back
    // to 1.
    rt.time().set_time_scale(0.0f);
    SplashRig s(scene(), /*privacy_shown=*/true, /*fill=*/false);
    s.label->set_enabled(false);
    frame();

    EXPECT_TRUE(s.loading->active_self());
    EXPECT_FALSE(s.privacy->active_self());
    EXPECT_EQ(keys::Sound.get(), 0);
    EXPECT_EQ(keys::Vibrate.get(), 0);
    EXPECT_FALSE(keys::Music.exists());
    EXPECT_EQ(rt.time().time_scale(), 1.0f);
}

TEST_F(SplashTest, ButtonsClickAndTheAcceptButtonRecordsThePlayer) {
    SplashRig s(scene(), true, false);
    s.label->set_enabled(false);
    frame();
    // The first frame has already shown the loading screen, so it is hidden again, and time is
    // stopped below, to make the effects of Updater visible.
    s.loading->set_active(false);
    rt.time().set_time_scale(0.0f);

    s.splash->Updater();
    EXPECT_TRUE(s.click->isPlaying());
    EXPECT_TRUE(s.loading->active_self());
    EXPECT_EQ(keys::FirstTimeInstallOnDevice.get(), 1);
    EXPECT_EQ(rt.time().time_scale(), 1.0f);

    // The click from the previous button may still be playing, so it is stopped before each
    // further press.
    s.click->Stop();
    s.splash->TickActive();
    EXPECT_TRUE(s.click->isPlaying());

    s.click->Stop();
    s.splash->OpenLink("https://grabline.example/privacy");
    EXPECT_TRUE(s.click->isPlaying());
    EXPECT_EQ(platform::UrlOpener::opened(),
              std::vector<std::string>{"https://grabline.example/privacy"});
}

TEST_F(SplashTest, PercentFollowsTheFillAndOnlyAFullBarLoads) {
    struct Case {
        float fill;
        const char* label;
        int percent;
        bool loads;
    };
    // The percentage is cut off, not rounded: a fill of 0.999 gives 99.9 and shows 99%, so 100%
    // appears only when the bar is really full and the load begins.
    for (const Case& c : {Case{0.0f, "0%", 0, false}, Case{0.5f, "50%", 50, false},
                          Case{0.999f, "99%", 99, false}, Case{1.0f, "100%", 100, true}}) {
        SCOPED_TRACE(c.label);
        // A full bar leaves the scene, so each case gets a new splash, and the list of built
        // scenes is emptied to hold only this case's load.
        rt.activate_scene(std::make_unique<engine::Scene>("Splash", 0));
        built.clear();
        SplashRig s(scene(), false, false);
        s.bar->fillAmount = c.fill;
        frames(2);  // the splash shows the loading screen, whose bar starts a frame later

        EXPECT_EQ(s.percent->text, c.label);
        EXPECT_EQ(s.label->currentlyloaded, c.percent);
        EXPECT_FLOAT_EQ(s.label->loadingvalue, c.fill);
        EXPECT_FLOAT_EQ(s.label->showloadingvalue, c.fill * 100.0f);
        EXPECT_EQ(s.label->isLoadedCalled, c.loads);
        // The load is asked for first and the scene is built in a later frame. The cases that are
        // not full get the same time, to show that nothing follows.
        frames(3);
        EXPECT_EQ(built,
                  c.loads ? std::vector<std::string>{"Level01"} : std::vector<std::string>{});
    }
}

TEST_F(SplashTest, AFullBarLoadsOnceOnly) {
    // A bar that outlives the load: without its guard it would ask for a scene every frame.
    engine::GameObject& keeper = object("Keeper");
    // Keeps the full bar alive across the scene change, so it goes on updating after its own load.
    keeper.dont_destroy_on_load();
    engine::Image& bar = keeper.add_component<engine::Image>();
    bar.fillAmount = 1.0f;
    loadingtext& label = keeper.add_component<loadingtext>();

    // Enough frames for the load to finish and for the surviving bar to ask again if its flag did
    // not stop it.
    frames(12);

    EXPECT_TRUE(label.isLoadedCalled);
    EXPECT_EQ(built, std::vector<std::string>{"Level01"});
}

// A brand-new player gets four seconds to read the notice and press Accept; a returning one a
// second and a half. The pace is chosen when the bar starts: Accept part way keeps it.
TEST_F(SplashTest, TheBarTakesFourSecondsOnAFirstRunAndASecondAndAHalfLater) {
    struct Case {
        const char* name;
        bool returning;
        bool accept_first;
        int frames_to_fill;  // at 60 frames a second
        const char* scene;
    };
    // Pace and destination are decided at different times. "Accepted first" starts without the key
    // and so takes 240 frames, 4 s at 60 a second, but the key is there when the bar fills, so it
    // goes to MainMenu and not Level01.
    for (const Case& c : {Case{"brand new", false, false, 240, "Level01"},
                          Case{"accepted first", false, true, 240, "MainMenu"},
                          Case{"returning", true, false, 90, "MainMenu"}}) {
        SCOPED_TRACE(c.name);
        rt.activate_scene(std::make_unique<engine::Scene>("Splash", 0));
        // The stored settings outlive the scene, so the key is removed before each case sets its
        // own start.
        rt.prefs().DeleteKey(std::string(keys::FirstTimeInstallOnDevice.name));
        if (c.returning) keys::FirstTimeInstallOnDevice.set(1);
        built.clear();
        SplashRig s(scene(), true, true);
        rt.time().set_time_scale(0.0f);  // the bar's start puts normal speed back

        // Half is 120 frames for the slow bar and 45 for the fast one. The fill must be near 0.5
        // in both, which also shows that it grows evenly up to there.
        const int half = c.frames_to_fill / 2;
        frames(half);
        EXPECT_EQ(rt.time().time_scale(), 1.0f);
        EXPECT_TRUE(DisplaySettings::screen_never_sleeps());
        EXPECT_NEAR(s.bar->fillAmount, 0.5f, 0.02f);
        EXPECT_TRUE(built.empty());
        // Accepting at the half-way point must not speed up the bar; the frame counts below stay
        // those of a first run.
        if (c.accept_first) s.splash->Updater();

        // Brings the total to 239 or 89 frames, when nothing may have loaded yet. The 4 frames
        // after that cover the last step and the building of the scene.
        frames(c.frames_to_fill - half - 1);
        EXPECT_TRUE(built.empty()) << "one frame short of the bar's time";
        frames(4);
        EXPECT_EQ(built, std::vector<std::string>{c.scene});
    }
}

TEST_F(SplashTest, ABarWithoutItsImageSaysSoOnce) {
    engine::GameObject& o = object("Bar");
    // No Image is added beside it, so the label has no fill to read. It must report that and never
    // load a scene.
    o.add_component<loadingtext>();
    engine::log::begin_capture();
    frames(3);
    const std::string log = engine::log::end_capture();
    const auto first = log.find("loading bar \"Bar\" has no Image");
    ASSERT_NE(first, std::string::npos) << log;
    // The search resumes one character past the first match, so it finds a second message if one
    // of the three frames repeated it.
    EXPECT_EQ(log.find("loading bar \"Bar\"", first + 1), std::string::npos) << "logged once";
    EXPECT_TRUE(built.empty());
}

/// The gate's three panels and a click.
struct GateRig {
    engine::GameObject* root = nullptr;
    Loader* gate = nullptr;
    engine::GameObject *welcome = nullptr, *loading = nullptr, *privacy = nullptr;

    explicit GateRig(engine::Scene& scene) {
        root = &scene.create_object("Gate");
        // Only the welcome panel starts visible, so each change the gate makes to the three panels
        // can be seen.
        welcome = &child(*root, "Welcome", true);
        loading = &child(*root, "Loading", false);
        privacy = &child(*root, "PrivacyPanel", false);
        gate = &root->add_component<Loader>();
        gate->Welcome = welcome;
        gate->Loading = loading;
        gate->PrivacyPanel = privacy;
    }
};

class LoaderTest : public FrontendTest {};

TEST_F(LoaderTest, FirstStartAsksForThePrivacyNotice) {
    GateRig g(scene());
    frame();
    EXPECT_FALSE(g.welcome->active_self());
    EXPECT_TRUE(g.privacy->active_self());
    EXPECT_FALSE(g.loading->active_self());
    // Showing the notice does not count as accepting it: the key stays absent until
    // PrivacyAccepted, so a player who quits here is asked again.
    EXPECT_FALSE(keys::FirstTimeInstall.exists());
    EXPECT_TRUE(DisplaySettings::screen_never_sleeps());

    g.gate->PrivacyAccepted();
    EXPECT_EQ(keys::FirstTimeInstall.get(), 1);
    EXPECT_FALSE(g.privacy->active_self());
    EXPECT_TRUE(g.loading->active_self());
}

TEST_F(LoaderTest, LaterStartsGoStraightToLoading) {
    // Must be stored before the first frame, because that is when the gate chooses between the
    // notice and the loading panel.
    keys::FirstTimeInstall.set(1);
    GateRig g(scene());
    frame();
    EXPECT_FALSE(g.privacy->active_self());
    EXPECT_TRUE(g.loading->active_self());
    EXPECT_TRUE(g.welcome->active_self()) << "the welcome panel is left as the scene has it";
    EXPECT_EQ(keys::FirstTimeInstall.get(), 1);
    EXPECT_TRUE(DisplaySettings::screen_never_sleeps());
}

TEST_F(LoaderTest, ButtonsMoveBetweenThePanels) {
    GateRig g(scene());
    frame();
    // With no key stored, the first frame has hidden the welcome panel and opened the notice. Both
    // are put back so that WelcomeContinue has something to change.
    g.welcome->set_active(true);
    g.privacy->set_active(false);

    g.gate->WelcomeContinue();
    EXPECT_FALSE(g.welcome->active_self());
    EXPECT_TRUE(g.privacy->active_self());

    g.gate->DailyRewardBack();  // no click set: only the panel
    EXPECT_TRUE(g.loading->active_self());

    g.gate->Continue();
    // Continue only asks for the scene; these frames let it be built.
    frames(2);
    EXPECT_EQ(built, std::vector<std::string>{"MainMenu"});
}

TEST_F(LoaderTest, DailyRewardBackClicksWithAStoredVolumeOrSilently) {
    // The case without a stored volume has to come first, since the key stays in the store once it
    // is set.
    for (bool stored : {false, true}) {
        if (stored) keys::GameSounds.set(1.0f);
        engine::GameObject& o = object("Gate");
        o.set_active(false);  // the clip is set before Awake, as a scene file does
        Loader& gate = o.add_component<Loader>();
        gate.ButtonClick = "Sounds/click";
        gate.Loading = &child(o, "Loading", false);
        engine::log::begin_capture();
        // Activating the object runs Awake with the clip name in place; the capture is already on,
        // so a complaint from that moment is caught too.
        o.set_active(true);
        frame();
        gate.DailyRewardBack();
        const std::string log = engine::log::end_capture();
        EXPECT_TRUE(gate.Loading->active_self());
        EXPECT_EQ(log.find("error"), std::string::npos) << log;
    }
}

TEST_F(LoaderTest, AMissingClickSoundIsNamed) {
    engine::GameObject& o = object("Gate");
    o.set_active(false);
    o.add_component<Loader>().ButtonClick = "Sounds/no_such_click";
    engine::log::begin_capture();
    // Activation alone is enough to look up the sound, so the message is expected without running
    // a frame.
    o.set_active(true);
    const std::string log = engine::log::end_capture();
    EXPECT_NE(log.find("no sound \"Sounds/no_such_click\""), std::string::npos) << log;
}

}  // namespace
}  // namespace game::test
