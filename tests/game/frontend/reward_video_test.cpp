// The rewarded option buttons: the free-hint rules (one per attempt, the stored count never
// negative), the hint a video buys, the notice when no video can be had, and test mode.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/render/text.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/button.hpp"
#include "frontend/reward_video.hpp"
#include "platform/house_ads.hpp"
#include "services/ads_manager.hpp"

namespace game::test {
namespace {

// Drives the rewarded option buttons against a house ad network installed in a bare runtime, with
// no real ads. The fixture builds the runtime and the ad service first; each test then calls
// start_level, which stores a hint count, builds the buttons and runs one frame. From there a test
// presses options, lets time pass and looks at three places that have to agree: the stored count,
// the counter or video icon on screen, and how often the target buttons were clicked.
constexpr float kDt = 1.0f / 60.0f;

struct RewardVideoTest : ::testing::Test {
    engine::Runtime rt{13};
    std::shared_ptr<platform::HouseAdNetwork> network;
    adsManager* ads = nullptr;
    RewardVideo* video = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* counter = nullptr;
    engine::Text* number = nullptr;
    engine::GameObject* notice = nullptr;
    // Raised by listeners on the two target buttons, so a granted option shows up here as a click
    // on its button.
    int hints = 0, skips = 0;

    RewardVideoTest() {
        engine::install_audio(rt, true);
        platform::HouseAdOptions options;
        options.settings.rewarded = {true, 1.0, 3.0, 1.0, 1000};
        network = platform::HouseAdNetwork::install(rt, options);
        rt.activate_scene(std::make_unique<engine::Scene>("Level04", 5));
        auto& services = rt.scenes().active()->create_object("Services");
        ads = &services.add_component<adsManager>();
        ads->isDataFetched = true;
        ads->isRewardedEnabled = true;
    }

    /// The level starts with `stored` free hints in the store (nothing: the key is absent).
    void start_level(std::optional<int> stored) {
        // The absent key and a stored 0 are different starts: the first gives a new player one
        // free hint, the second gives none.
        if (stored) rt.prefs().SetInt("hintBoostCount", *stored);
        auto& object = rt.scenes().active()->create_object("RewardVideo");
        auto& hint = object.create_child("HintTarget").add_component<engine::Button>();
        auto& skip = object.create_child("SkipTarget").add_component<engine::Button>();
        hint.onClick.add([this] { ++hints; });
        skip.onClick.add([this] { ++skips; });
        icon = &object.create_child("VideoIcon");
        counter = &object.create_child("HintCount");
        number = &counter->create_child("Number").add_component<engine::Text>();
        notice = &object.create_child("VideoNotAvailable");
        // Hidden beforehand, so seeing it active later proves that a press showed it.
        notice->set_active(false);
        video = &object.add_component<RewardVideo>();
        // The order matters: option 1 is the first entry, the hint, and option 2 the second, the
        // skip.
        video->Btns = {engine::Ref<engine::Button>(&hint), engine::Ref<engine::Button>(&skip)};
        video->hintAdicon = icon;
        video->hintCount = counter;
        video->HintTxt = number;
        video->VideoNotAvailable = notice;
        // The counter and icon are set up by this frame, so a test can check them as soon as
        // start_level returns.
        rt.run_frame(kDt);
    }
    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, kDt); }
    // The default of -100 is a value no test stores, so an absent key cannot pass for 0 or for the
    // damaged -3.
    int stored() { return rt.prefs().GetInt("hintBoostCount", -100); }
    /// The counter is up with `n`, or the video icon instead of it.
    void expect_counter(int n) {
        EXPECT_TRUE(counter->active_self());
        EXPECT_FALSE(icon->active_self());
        EXPECT_EQ(number->text, std::to_string(n));
    }
    void expect_video_icon() {
        EXPECT_FALSE(counter->active_self());
        EXPECT_TRUE(icon->active_self());
    }
    void load_video() {
        ads->RequestRewardedVideoAd();
        // Requesting only starts the load, so time has to pass before an ad can be shown.
        run_seconds(1.05);
        ASSERT_TRUE(ads->CanShowRewardedAd());
    }
};

TEST_F(RewardVideoTest, ANewPlayerHasOneFreeHintThatIsUsedAtOnce) {
    start_level(std::nullopt);
    EXPECT_EQ(RewardVideo::_instance.get(), video);
    expect_counter(1);
    video->ButtonPressed(1);
    EXPECT_EQ(hints, 1) << "at once, no video";
    EXPECT_EQ(video->hintBoostCount, 0);
    EXPECT_EQ(stored(), 0);
    expect_video_icon();
    EXPECT_FALSE(network->full_screen_on_screen());
}

TEST_F(RewardVideoTest, OnlyOneFreeHintPerAttempt) {
    start_level(2);
    expect_counter(2);
    video->ButtonPressed(1);
    // The second press finds a free hint still in store but the attempt's one already used, so it
    // changes nothing: 2 becomes 1 and stays there.
    video->ButtonPressed(1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(stored(), 1);
    expect_counter(1);
    EXPECT_FALSE(network->full_screen_on_screen()) << "a free hint left: no video either";
}

TEST_F(RewardVideoTest, AWatchedVideoBuysAFreeHintWithoutShowingIt) {
    start_level(0);
    expect_video_icon();
    load_video();
    video->ButtonPressed(1);
    EXPECT_TRUE(network->full_screen_on_screen());
    run_seconds(3.3);  // the video's 3 s, then 0.1 s to route the reward
    // The reward raises the count from 0 to 1 but does not click the hint button; that takes
    // another press.
    EXPECT_EQ(hints, 0);
    EXPECT_EQ(video->hintBoostCount, 1);
    EXPECT_EQ(stored(), 1);
    expect_counter(1);
    video->ButtonPressed(1);
    EXPECT_EQ(hints, 1) << "no free hint used yet in this attempt: the bought one is used";
}

TEST_F(RewardVideoTest, ABoughtHintWaitsForTheNextAttemptOnceOneWasUsed) {
    start_level(1);
    video->ButtonPressed(1);
    ASSERT_EQ(hints, 1);
    // The only free hint is spent by now, so the next press plays a video instead. The count goes
    // 1, 0, then 1 again, and the last press must leave it at 1.
    load_video();
    video->ButtonPressed(1);  // none left: the video path
    run_seconds(3.3);
    expect_counter(1);
    video->ButtonPressed(1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(stored(), 1) << "kept for a later attempt";
}

TEST_F(RewardVideoTest, ADamagedNegativeCountReadsAsNone) {
    start_level(-3);
    EXPECT_EQ(video->hintBoostCount, 0);
    expect_video_icon();
    // With rewarded videos off, the press can neither spend a hint nor earn one, so there is no
    // reason to write the count.
    ads->isRewardedEnabled = false;
    video->ButtonPressed(1);
    EXPECT_EQ(hints, 0);
    EXPECT_EQ(stored(), -3) << "nothing written while nothing changed";
}

// One reason why no video can be had. Each case turns off just one of the two flags, so either
// alone must be enough.
struct Unavailable {
    const char* name;
    bool fetched, rewarded;
};

TEST_F(RewardVideoTest, WithoutVideosEveryOptionButAFreeHintShowsTheNoticeForOneSecond) {
    start_level(0);
    for (const Unavailable& c :
         {Unavailable{"not fetched", false, true}, Unavailable{"rewarded off", true, false}}) {
        SCOPED_TRACE(c.name);
        ads->isDataFetched = c.fetched;
        ads->isRewardedEnabled = c.rewarded;
        for (int option : {1, 2}) {
            video->ButtonPressed(option);
            EXPECT_TRUE(notice->active_self());
            run_seconds(0.5);
            video->ButtonPressed(option);  // a second request does not extend it
            // That makes 1.02 s since the first press but only 0.52 s since the second. A timer
            // restarted by the second press would still be showing the notice.
            run_seconds(0.52);
            EXPECT_FALSE(notice->active_self());
            // The finished job is cleared, which lets the next option in the loop start a notice
            // of its own.
            EXPECT_FALSE(video->Job);
        }
    }
    EXPECT_EQ(hints + skips, 0);
    EXPECT_FALSE(network->full_screen_on_screen());
}

TEST_F(RewardVideoTest, TestModeGrantsEveryOptionWithoutAVideo) {
    start_level(0);
    video->istest = true;
    // Test mode gives option 1 the same result as a watched video: the count rises from 0 to 1 and
    // the hint button is not clicked.
    video->ButtonPressed(1);
    EXPECT_EQ(video->hintBoostCount, 1) << "option 1 adds a free hint";
    EXPECT_EQ(hints, 0);
    video->ButtonPressed(2);
    run_seconds(0.08);
    EXPECT_EQ(skips, 0);
    // The two waits bracket the delay: 0.08 s is too early, and 0.12 s in total is past the 0.1 s.
    run_seconds(0.04);
    EXPECT_EQ(skips, 1) << "0.1 s after the press";
    EXPECT_FALSE(network->full_screen_on_screen());
}

}  // namespace
}  // namespace game::test
