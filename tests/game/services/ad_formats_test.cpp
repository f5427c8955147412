// The ad manager's formats on the house network: loading staggered in game time, the bottom and
// rectangle banners, rewarded videos with the not-available notice and the reward routed after
// 0.1 s of real time, the app-open hold after its own full-screen ads, and paid events reported
// to attribution.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/ui/button.hpp"
#include "frontend/reward_video.hpp"
#include "platform/analytics.hpp"
#include "platform/attribution.hpp"
#include "platform/house_ads.hpp"
#include "services/ads_manager.hpp"
#include "services/app_open_ad_manager.hpp"

namespace game::test {
namespace {

// One frame at 60 per second. Time tolerances below are given as a few of these frames, because
// events are noticed at frame ends.
constexpr float kDt = 1.0f / 60.0f;

platform::HouseAdSettings settings() {
    // In each entry the first number is the load time in seconds and the last is the paid amount
    // in millionths of a currency unit, so the interstitial's 25000 is reported as 0.025. The
    // expected times in the tests are built from these values.
    platform::HouseAdSettings s;
    s.banner = {true, 1.0, 0, 0, 2000};
    s.rectangle = {true, 1.5, 0, 0, 4000};
    s.interstitial = {true, 1.0, 4.0, 2.0, 25000};
    s.rewarded = {true, 2.0, 6.0, 2.0, 50000};
    s.app_open = {true, 1.5, 3.0, 1.0, 15000};
    return s;
}

struct AdFormats : ::testing::Test {
    engine::Runtime rt{11};
    // Declared after rt because members are initialised in order and the installation needs a
    // finished runtime.
    platform::LocalAttribution& attribution = platform::Attribution::install(rt, std::nullopt);
    std::shared_ptr<platform::HouseAdNetwork> network;
    adsManager* ads = nullptr;
    AppOpenAdManager* open = nullptr;

    // The set-up is in the constructor rather than in SetUp so that a derived fixture can choose
    // the network's mode before the network is installed.
    explicit AdFormats(platform::HouseAdMode mode = platform::HouseAdMode::fill) {
        engine::install_audio(rt, true);
        platform::Analytics::install(rt, std::nullopt);
        platform::HouseAdOptions options;
        options.settings = settings();
        options.mode = mode;
        network = platform::HouseAdNetwork::install(rt, options);
        rt.activate_scene(std::make_unique<engine::Scene>("Level05", 6));
        auto& services = rt.scenes().active()->create_object("Services");
        ads = &services.add_component<adsManager>();
        open = &services.add_component<AppOpenAdManager>();
        // The ads manager reaches the app-open manager through this link, so both components must
        // exist before it is set.
        ads->script = open;
        ads->BannerAdID = "banner-1";
        ads->RectBannerAdID = "rect-1";
        ads->InterstitialAdID = "inter-1";
        ads->RewardedVideoAdID = "rewarded-1";
        ads->isDataFetched = true;
        ads->isRewardedEnabled = true;
        // One frame lets both components start before a test calls them.
        rt.run_frame(kDt);
    }
    ~AdFormats() override {
        // The receivers are static and outlive the fixture, while the tests give them lambdas that
        // refer to local counters. Left in place, they would point at dead variables in the next
        // test.
        adsManager::ShopRewardReceiver = nullptr;
        adsManager::DailyRewardReceiver = nullptr;
    }

    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, kDt); }
    // Runs frames until the condition holds and returns the real seconds that took. The result is
    // empty if the limit passes first, so callers assert on it before reading it.
    std::optional<double> seconds_until(const std::function<bool()>& done, double limit = 30) {
        return engine_test::real_seconds_until(rt, done, limit, kDt);
    }
    int rectangles_on_screen() const {
        // The network lists bottom banners and rectangles together, so the rectangles are picked
        // out by kind.
        int n = 0;
        for (const auto& place : network->banners_on_screen())
            n += place.kind == platform::HouseAdKind::rectangle ? 1 : 0;
        return n;
    }
    /// A level's option buttons: returns the counters of the two targets' clicks.
    RewardVideo& add_reward_video(int& hints, int& skips) {
        auto& object = rt.scenes().active()->create_object("RewardVideo");
        auto& hint = object.create_child("HintTarget").add_component<engine::Button>();
        auto& skip = object.create_child("SkipTarget").add_component<engine::Button>();
        // The listeners keep references to the caller's counters, so those must live as long as
        // the buttons can be clicked.
        hint.onClick.add([&hints] { ++hints; });
        skip.onClick.add([&skips] { ++skips; });
        auto& video = object.add_component<RewardVideo>();
        // The order matters: choice 1 stands for the hint and choice 2 for the skip, as
        // ButtonPressed(2) in a later test ends in a click on the second button.
        video.Btns = {engine::Ref<engine::Button>(&hint), engine::Ref<engine::Button>(&skip)};
        auto& notice = object.create_child("VideoNotAvailable");
        // Starts hidden, so a test that finds it active knows the code under test has shown it.
        notice.set_active(false);
        video.VideoNotAvailable = &notice;
        rt.run_frame(kDt);
        return video;
    }
};

TEST_F(AdFormats, LoadingStartsAtThreeSixAndNineSecondsOfGameTimeAndTheAppOpenAdAtOnce) {
    ads->isBannerEnabled = true;
    open->AppOpenAdId = "open-1";
    ads->EnableAdsManager();
    const double start = rt.time().realtime();
    std::optional<double> banner, interstitial, rewarded, app_open;
    // Two paused real seconds come first, so the delays of 3, 6 and 9 s of game time end at 5, 8
    // and 11 s of real time.
    rt.time().set_time_scale(0);  // the three delays wait while the game is paused
    // The last event is expected at 13 s, when the rewarded video has loaded, so 16 s leaves some
    // room.
    while (rt.time().realtime() - start < 16) {
        // The small margin keeps rounding in the summed frame times from putting the switch off by
        // one frame.
        if (rt.time().realtime() - start >= 2 - 1e-9) rt.time().set_time_scale(1);
        rt.run_frame(kDt);
        const double t = rt.time().realtime() - start;
        // Each time is taken at the first frame where its condition holds. The banner's view
        // exists as soon as it is asked for, while the interstitial is set once its load has
        // finished, hence the extra second expected below.
        if (!banner && ads->myBannerView) banner = t;
        if (!interstitial && ads->_interstitialAd) interstitial = t;
        if (!rewarded && ads->isRewardedVideoAdLoaded) rewarded = t;
        if (!app_open && open->ad) app_open = t;
    }
    ASSERT_TRUE(banner && interstitial && rewarded && app_open)
        << !!banner << !!interstitial << !!rewarded << !!app_open;
    EXPECT_NEAR(*banner, 2 + 3, 3 * kDt) << "made when asked for";
    EXPECT_NEAR(*interstitial, 2 + 6 + 1, 3 * kDt) << "asked for at 6 s, 1 s to load";
    EXPECT_NEAR(*rewarded, 2 + 9 + 2, 3 * kDt);
    EXPECT_NEAR(*app_open, 1.5, 3 * kDt) << "real time: the app-open load starts at once";
    EXPECT_FALSE(ads->RequestOnce);
    EXPECT_EQ(network->bottom_banner_height() > 0, true) << "a loaded banner shows itself";
}

TEST_F(AdFormats, WithTheBannerSwitchedOffOnlyTheOtherFormatsLoad) {
    // isBannerEnabled is left at its default here, unlike in the test above.
    ads->EnableAdsManager();
    // Nothing is paused, so the interstitial is in after 6 + 1 = 7 s and the rewarded video after
    // 9 + 2 = 11 s. A banner would have been made at 3 s.
    run_seconds(12);
    EXPECT_FALSE(ads->myBannerView);
    EXPECT_TRUE(ads->_interstitialAd);
    EXPECT_TRUE(ads->rewardBasedVideo);
}

TEST_F(AdFormats, TheBannerShowsAtEachLoadOnlyWhileItIsWanted) {
    ads->RequestBannerAd();
    // Just over the banner's load time of 1 s.
    run_seconds(1.1);
    EXPECT_GT(network->bottom_banner_height(), 0);
    engine::log::begin_capture();
    ads->HideBannerAd();
    EXPECT_NE(engine::log::end_capture().find("***It is reaching hrere"), std::string::npos);
    EXPECT_EQ(network->bottom_banner_height(), 0);
    // Loads the same view again while it is hidden. A finished load normally shows the banner, so
    // this proves that the load handler checks whether the banner is still wanted.
    ads->myBannerView->LoadAd();
    run_seconds(1.1);
    EXPECT_EQ(network->bottom_banner_height(), 0) << "isBannerVisible is clear";
    ads->ShowBannerAd();
    EXPECT_GT(network->bottom_banner_height(), 0) << "ShowBannerAd shows it without the flag";
}

TEST_F(AdFormats, TwoRectangleShowsInARowLeaveOnlyTheSecondBanner) {
    ads->ShowRectBannerAd();
    // The second call comes before the first banner has loaded, so the manager has two views at
    // once: the new one in myRectBannerView and the old one in tempRectBannerView.
    ads->ShowRectBannerAd();
    EXPECT_TRUE(ads->tempRectBannerView) << "the first is kept until the second answers";
    engine::log::begin_capture();
    // Past the rectangle's load time of 1.5 s, when the second view's answer lets the old one go.
    run_seconds(1.6);
    EXPECT_NE(engine::log::end_capture().find("HandleAdLoaded event received"), std::string::npos);
    EXPECT_FALSE(ads->tempRectBannerView);
    EXPECT_TRUE(ads->myRectBannerView);
    EXPECT_EQ(rectangles_on_screen(), 1);
    // Counting all banners as well shows that no other kind was left on the screen.
    EXPECT_EQ(network->banners_on_screen().size(), 1u);
}

TEST_F(AdFormats, ARectangleHiddenBeforeItLoadsStaysHidden) {
    ads->ShowRectBannerAd();
    // Hidden while the load is still under way, so the view exists but its load must not bring it
    // onto the screen.
    ads->HideRectBannerAd();
    run_seconds(1.6);
    EXPECT_TRUE(ads->myRectBannerView);
    EXPECT_EQ(rectangles_on_screen(), 0);
    ads->ShowRectBannerAd();
    // Leaves time for another whole load, so the check holds whether or not the show starts a new
    // one.
    run_seconds(1.6);
    EXPECT_EQ(rectangles_on_screen(), 1);
    ads->HideRectBannerAd();
    EXPECT_EQ(rectangles_on_screen(), 0);
}

TEST_F(AdFormats, ARewardedShowWithNothingLoadedStartsALoadAndShowsTheNoticeForOneSecond) {
    int hints = 0, skips = 0;
    RewardVideo& video = add_reward_video(hints, skips);
    engine::log::begin_capture();
    ads->ShowRewardedVideoAd();
    EXPECT_TRUE(video.VideoNotAvailable->active_self());
    EXPECT_FALSE(ads->AppOpenAdToLoad) << "nothing was shown";
    // Counted from the show, as no frame has run since.
    const auto notice = seconds_until([&] { return !video.VideoNotAvailable->active_self(); });
    ASSERT_TRUE(notice);
    EXPECT_NEAR(*notice, 1.0, 2 * kDt);
    const auto loaded = seconds_until([&] { return ads->isRewardedVideoAdLoaded; });
    ASSERT_TRUE(loaded);
    // The second measurement starts where the first ended, so the two are added: 1 s of notice and
    // 1 s more make the 2 s load time, counted from the show.
    EXPECT_NEAR(*loaded + *notice, 2.0, 2 * kDt) << "the load started with the show";
    EXPECT_NE(engine::log::end_capture().find("Rewarded ad loaded with response : "),
              std::string::npos);
    EXPECT_EQ(skips, 0);
}

TEST_F(AdFormats, ARewardedShowWithoutAnUnlockButtonOnlyLoads) {
    // No RewardVideo is created in this scene, so the show has no notice to turn on and must still
    // start the load.
    ads->ShowRewardedVideoAd();
    EXPECT_TRUE(seconds_until([&] { return ads->isRewardedVideoAdLoaded; }));
}

struct RouteCase {
    const char* name;
    bool shop, daily;
    // How many times each destination is expected to get the reward, for this pair of flags.
    int to_shop, to_daily, to_button;
};
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardRouting : public AdFormats, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RewardRouting, TheRewardGoesByTheFlagsAfterATenthOfASecondOfRealTime) {
    int hints = 0, skips = 0, shop = 0, daily = 0;
    add_reward_video(hints, skips);
    adsManager::ShopRewardReceiver = [&] { ++shop; };
    adsManager::DailyRewardReceiver = [&] { ++daily; };
    RewardVideo::ButtonClick = 1;  // a watched video buys a free hint
    // The count may not start at zero, so the checks use the difference from this value.
    const int hints_before = RewardVideo::_instance->hintBoostCount;
    ads->isShopReward = GetParam().shop;
    ads->isNextDayDaily = GetParam().daily;
    rt.time().set_time_scale(0);  // real time: a paused game still gets its reward
    // Called directly, without playing a video, so the measured delay is that of the reward
    // routing alone.
    ads->OnRewardedVideoComplete();
    // Checks at 0.07 s and 0.11 s lie on either side of the 0.1 s delay.
    run_seconds(0.07);
    EXPECT_EQ(shop + daily, 0);
    EXPECT_EQ(RewardVideo::_instance->hintBoostCount, hints_before);
    run_seconds(0.04);
    EXPECT_EQ(shop, GetParam().to_shop);
    EXPECT_EQ(daily, GetParam().to_daily);
    EXPECT_EQ(RewardVideo::_instance->hintBoostCount - hints_before, GetParam().to_button);
    EXPECT_EQ(ads->isShopReward, GetParam().shop) << "the flags are not cleared";
}

// Each flag is tried alone, then none and both. With both set the shop receiver gets the reward
// and the daily one gets nothing, so the shop flag is looked at first. The last argument turns the
// case names into test names, which is why they use underscores and no spaces.
INSTANTIATE_TEST_SUITE_P(Flags, RewardRouting,
                         ::testing::Values(RouteCase{"unlock_button", false, false, 0, 0, 1},
                                           RouteCase{"hand_collection", true, false, 1, 0, 0},
                                           RouteCase{"daily_reward", false, true, 0, 1, 0},
                                           RouteCase{"both_go_to_the_collection", true, true, 1, 0,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFormats, AWatchedVideoSkipsTheLevelATenthRealThenATenthGameSecondAfterTheReward) {
    int hints = 0, skips = 0;
    RewardVideo& video = add_reward_video(hints, skips);
    ads->RequestRewardedVideoAd();
    ASSERT_TRUE(seconds_until([&] { return ads->CanShowRewardedAd(); }));
    // Kept so that the video loaded after the close can be told apart from the one that was
    // watched.
    const auto first_video = ads->rewardBasedVideo;

    rt.time().set_time_scale(0.5f);  // 0.1 s of game time takes 0.2 s of real time
    video.ButtonPressed(2);
    EXPECT_TRUE(ads->AppOpenAdToLoad);
    EXPECT_TRUE(network->full_screen_on_screen());
    const auto skipped = seconds_until([&] { return skips > 0; });
    ASSERT_TRUE(skipped);
    // The reward comes 6 s into the video, then 0.1 s of real time passes, then 0.1 s of game
    // time, which takes 0.2 s at half speed: 6.3 s in all.
    EXPECT_NEAR(*skipped, 6.0 + 0.1 + 0.2, 3 * kDt);
    EXPECT_EQ(hints, 0);
    EXPECT_FALSE(network->full_screen_on_screen()) << "it closed itself after the reward";
    EXPECT_NE(ads->rewardBasedVideo, first_video) << "the close loads the next video";
    EXPECT_FALSE(ads->isRewardedVideoAdLoaded);
    EXPECT_TRUE(ads->AppOpenAdToLoad);
    const auto cleared = seconds_until([&] { return !ads->AppOpenAdToLoad; });
    ASSERT_TRUE(cleared);
    // The wait was measured from the skip, which came 0.3 s after the close, so about 2.7 s remain
    // and the 0.3 is added back.
    EXPECT_NEAR(*cleared + 0.3, 3.0, 3 * kDt) << "3 s of real time after the close";
}

TEST_F(AdFormats, PaidEventsReachAttributionWithTheirAmountAndCurrency) {
    engine::log::begin_capture();
    ads->RequestBannerAd();
    run_seconds(1.1);
    ads->RequestInterstitialAd();
    // Lets the interstitial finish its 1 s load, so the show below has an ad to present.
    run_seconds(1.1);
    ads->ShowInterstitialAd();
    run_seconds(1.6);  // the 1.5 s overlay, then the ad and its paid event
    const std::string log = engine::log::end_capture();
    const auto records = attribution.records();
    // Stops the test if a record is missing, since the next lines index into the list. One record
    // is expected for the banner and one for the interstitial, in the order they were shown.
    ASSERT_EQ(records.size(), 2u);
    // The settings hold 2000 and 25000 millionths, which become 0.002 and 0.025 by the time
    // attribution gets them.
    EXPECT_EQ(records[0].revenue, 0.002);
    EXPECT_EQ(records[1].revenue, 0.025);
    for (const auto& r : records) {
        EXPECT_EQ(r.source, platform::kAttributionSourceHouseAds);
        EXPECT_EQ(r.currency, "USD");
    }
    EXPECT_NE(log.find("[AdjustRevenueLogger] Ad Revenue Logged: 0.025 USD, Source: "
                       "house_ad_network"),
              std::string::npos)
        << log;
}

struct NoFillFormats : AdFormats {
    // The mode has to go through the base constructor, because the network is installed there and
    // would otherwise fill its requests.
    NoFillFormats() : AdFormats(platform::HouseAdMode::nofill) {}
};

TEST_F(NoFillFormats, AFailedRewardedLoadIsLoggedAndLeavesTheButtonItsNotice) {
    int hints = 0, skips = 0;
    RewardVideo& video = add_reward_video(hints, skips);
    engine::log::begin_capture();
    ads->RequestRewardedVideoAd();
    // The refusal arrives after the same 2 s that a successful load would take.
    run_seconds(2.1);
    EXPECT_NE(engine::log::end_capture().find(
                  "Rewarded ad failed to load an ad with error : Code: 3, Message: no fill"),
              std::string::npos);
    EXPECT_FALSE(ads->isRewardedVideoAdLoaded);
    // With no video loaded, the press must end in the notice and leave the screen free of an ad.
    video.ButtonPressed(2);
    EXPECT_TRUE(video.VideoNotAvailable->active_self());
    EXPECT_FALSE(network->full_screen_on_screen());
}

}  // namespace
}  // namespace game::test
