// The ad manager: one instance for the whole run, interstitials shown after their overlay or
// loaded when none is ready, the events of a shown interstitial, and the analytics operations.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/services/test_ad_network.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace game::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct AdsManagerTest : ::testing::Test {
    engine::Runtime rt{3};
    // Members are initialised in declaration order, so rt has to stay above the two references
    // that are installed on it.
    TestAdNetwork& network = TestAdNetwork::install(rt);
    platform::LocalAnalytics& analytics = platform::Analytics::install(rt, std::nullopt);

    AdsManagerTest() { rt.activate_scene(std::make_unique<engine::Scene>("First", 0)); }

    // The manager has already claimed adsManager::Instance when this returns, with no frame run;
    // the instance test depends on that.
    adsManager& make_manager(const std::string& name = "Ads") {
        auto& object = rt.scenes().active()->create_object(name);
        auto& ads = object.add_component<adsManager>();
        ads.InterstitialAdID = "unit-1";
        return ads;
    }
    engine::GameObject& make_ad_screen(adsManager& ads) {
        auto& screen = ads.game_object().create_child("AdScreen");
        // Starts inactive, so an active overlay in a test can only be the manager's doing.
        screen.set_active(false);
        ads.AdScreen = &screen;
        return screen;
    }
    /// Loads an interstitial through the network and returns it.
    TestInterstitial& load(adsManager& ads) {
        ads.RequestInterstitialAd();
        // The answer to a request comes with a later frame; without this one last() would not yet
        // name the new ad.
        run(1);
        // EXPECT rather than ASSERT, because the ASSERT macros can only return from void
        // functions.
        EXPECT_TRUE(ads.interstitial_ready());
        return *network.last();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt.run_frame(kDt);
    }
    /// Frames until `done`, in seconds of real time; -1 after `limit`.
    double real_seconds_until(const std::function<bool()>& done, double limit = 5) {
        // Measured on the real-time clock, so it still advances with the time scale at 0. If the
        // condition already holds, no frame runs and the result is 0; a timeout gives -1, which
        // falls outside the tolerances the callers use.
        const double start = rt.time().realtime();
        while (!done()) {
            if (rt.time().realtime() - start > limit) return -1;
            rt.run_frame(kDt);
        }
        return rt.time().realtime() - start;
    }
};

TEST_F(AdsManagerTest, StartsWithNothingConfiguredAndAdsAllowed) {
    adsManager& ads = make_manager();
    EXPECT_EQ(ads.failCount, 0);
    EXPECT_FALSE(ads.isDataFetched);
    EXPECT_TRUE(ads.canShowAds);
    EXPECT_TRUE(ads.isBannerVisible);
    EXPECT_FALSE(ads.AppOpenAdToLoad);
    EXPECT_FALSE(ads.isInterstitialWinEnabled);
    EXPECT_FALSE(ads.isInterstitialFailEnabled);
    EXPECT_EQ(ads.interstitialWinFrequency, 0);
    EXPECT_EQ(ads.interstitialFailFrequency, 0);
    EXPECT_FALSE(ads._interstitialAd);
    run(1);
    EXPECT_EQ(network.initializations, 1) << "the network is started on the first frame";
}

TEST_F(AdsManagerTest, TheFirstInstanceWinsAndSurvivesSceneChanges) {
    adsManager& first = make_manager("Ads");
    EXPECT_EQ(adsManager::Instance.get(), &first);
    EXPECT_TRUE(first.game_object().survives_scene_load());

    // Held as a Ref because the object is about to be destroyed: the Ref then reads as empty,
    // where a plain pointer would dangle.
    engine::Ref<engine::GameObject> copy(&make_manager("AdsCopy").game_object());
    EXPECT_EQ(adsManager::Instance.get(), &first);
    run(1);
    EXPECT_FALSE(copy) << "a later copy destroys its own object";

    // Replacing the scene would take the manager along if it still belonged to it; it must be
    // found among the persistent scene's roots instead.
    rt.activate_scene(std::make_unique<engine::Scene>("Second", 1));
    EXPECT_EQ(adsManager::Instance.get(), &first);
    EXPECT_EQ(rt.persistent_scene().find_root("Ads"), &first.game_object());

    engine::destroy(first.game_object());
    run(1);
    EXPECT_FALSE(adsManager::Instance) << "a destroyed manager reads as absent";
    adsManager& next = make_manager("AdsAgain");
    EXPECT_EQ(adsManager::Instance.get(), &next);
}

TEST_F(AdsManagerTest, ShowWithoutALoadedAdStartsALoadAndShowsNothing) {
    adsManager& ads = make_manager();
    auto& screen = make_ad_screen(ads);
    ads.ShowInterstitialAd();
    EXPECT_TRUE(ads.AppOpenAdToLoad);
    EXPECT_FALSE(screen.active_self());
    EXPECT_TRUE(ads.isBannerVisible);
    // Checked before any frame runs: the request goes out inside ShowInterstitialAd itself, once,
    // with the configured id.
    ASSERT_EQ(network.loads, std::vector<std::string>{"unit-1"});
    run(1);
    EXPECT_TRUE(ads.interstitial_ready()) << "the load arrives on the next frame";
    EXPECT_EQ(network.last()->shows, 0);
}

TEST_F(AdsManagerTest, ALoadedAdIsShownAfterTheOverlayEvenWhilePaused) {
    adsManager& ads = make_manager();
    auto& screen = make_ad_screen(ads);
    TestInterstitial& ad = load(ads);
    rt.time().set_time_scale(0);  // the overlay waits in real time

    ads.ShowInterstitialAd();
    EXPECT_TRUE(ads.AppOpenAdToLoad);
    EXPECT_TRUE(screen.active_self());
    EXPECT_FALSE(ads.isBannerVisible) << "the banner is hidden during the overlay";
    // 1.5 seconds are 90 frames of 1/60 s; the tolerance of two frames, about 0.033 s, absorbs the
    // frame on which the wait starts or ends.
    EXPECT_NEAR(real_seconds_until([&] { return ad.shows > 0; }), 1.5, 2 * kDt);
    EXPECT_EQ(ad.shows, 1);
}

TEST_F(AdsManagerTest, AnAdThatCannotBeShownIsReplaced) {
    adsManager& ads = make_manager();
    TestInterstitial& stale = load(ads);
    // The ad counts as loaded but refuses to be presented, as one that has gone stale would.
    stale.can_show = false;
    ads.ShowInterstitialAd();
    // 120 frames are 2 seconds, which covers the 1.5 second overlay and leaves time for the
    // replacement to arrive.
    run(120);
    EXPECT_EQ(stale.shows, 0);
    EXPECT_TRUE(stale.destroyed) << "the old handle goes back to the network";
    EXPECT_EQ(network.loads.size(), 2u);
    EXPECT_NE(network.last(), &stale);
    EXPECT_TRUE(ads.interstitial_ready());
}

TEST_F(AdsManagerTest, ClosingTheAdLoadsTheNextAndLiftsTheAppOpenHoldLater) {
    adsManager& ads = make_manager();
    auto& screen = make_ad_screen(ads);
    TestInterstitial& ad = load(ads);
    ads.ShowInterstitialAd();
    // The return value is not needed; the loop just brings the ad on screen so that its events can
    // be raised.
    real_seconds_until([&] { return ad.shows > 0; });
    ad.open();
    EXPECT_FALSE(screen.active_self());

    ad.close();  // the handler replaces the very ad that raised the event
    EXPECT_TRUE(ad.destroyed);
    EXPECT_EQ(network.loads.size(), 2u);
    EXPECT_TRUE(ads.AppOpenAdToLoad);
    // The hold was set by ShowInterstitialAd and is timed here from the close: 3 seconds, or 180
    // frames, during which the replacement ad also arrives.
    EXPECT_NEAR(real_seconds_until([&] { return !ads.AppOpenAdToLoad; }), 3.0, 2 * kDt);
    EXPECT_TRUE(ads.interstitial_ready());
}

TEST_F(AdsManagerTest, AFailedShowRemovesTheOverlay) {
    adsManager& ads = make_manager();
    auto& screen = make_ad_screen(ads);
    TestInterstitial& ad = load(ads);
    ads.ShowInterstitialAd();
    ASSERT_TRUE(screen.active_self());
    // No frame has run since the show call, so the overlay's wait is still pending and it is the
    // failure event that hides the overlay.
    ad.fail();
    EXPECT_FALSE(screen.active_self());
    EXPECT_EQ(network.loads.size(), 1u) << "nothing reloads until the next show attempt";
}

TEST_F(AdsManagerTest, AFailedLoadIsSilent) {
    adsManager& ads = make_manager();
    // The network will answer the request with a failure instead of an ad.
    network.fill = false;
    engine::log::begin_capture();
    ads.RequestInterstitialAd();
    run(2);
    const std::string logged = engine::log::end_capture();
    EXPECT_FALSE(ads._interstitialAd);
    EXPECT_EQ(logged.find("error"), std::string::npos) << logged;
    EXPECT_EQ(network.loads.size(), 1u) << "and nothing retries";
}

TEST_F(AdsManagerTest, WithAdsSwitchedOffOnlyTheAppOpenHoldIsSet) {
    adsManager& ads = make_manager();
    auto& screen = make_ad_screen(ads);
    // Both entry points are tried with the switch off; the hold is still set, so it does not
    // depend on ads being allowed.
    ads.canShowAds = false;
    ads.ShowInterstitialAd();
    ads.RequestInterstitialAd();
    run(2);
    EXPECT_TRUE(ads.AppOpenAdToLoad);
    EXPECT_FALSE(screen.active_self());
    EXPECT_TRUE(network.loads.empty());
}

TEST_F(AdsManagerTest, ALoadArrivingAfterTheManagerIsGoneIsGivenBack) {
    adsManager& ads = make_manager();
    ads.RequestInterstitialAd();
    // Destroyed between the request and its answer. The load completes anyway, and the callback
    // has to hand the ad back because no manager is left to own it.
    engine::destroy(ads.game_object());
    run(2);
    ASSERT_TRUE(network.last());
    EXPECT_TRUE(network.last()->destroyed);
}

TEST_F(AdsManagerTest, SendsTheLevelEventsAndNamedEvents) {
    adsManager& ads = make_manager();
    ads.LogLevelLoaded(12);
    ads.LogLevelCompleted(12);
    ads.SendLogs("settings_opened");
    EXPECT_EQ(
        analytics.event_names(),
        (std::vector<std::string>{"level_started_12", "level_completed_12", "settings_opened"}));
}

TEST_F(AdsManagerTest, ASendFailureIsLoggedAndGoesNoFurther) {
    adsManager& ads = make_manager();
    // Makes sends throw with this text, which must then turn up in the log line.
    analytics.fail_sends_with("analytics service unavailable");
    engine::log::begin_capture();
    EXPECT_NO_THROW(ads.SendLogs("level_failed_8"));
    const std::string logged = engine::log::end_capture();
    EXPECT_NE(logged.find("error: Error sending log event: analytics service unavailable"),
              std::string::npos)
        << logged;
    EXPECT_TRUE(analytics.events().empty());
    // The level operations have no guard of their own: their callers' hooks catch it.
    EXPECT_THROW(ads.LogLevelLoaded(3), platform::AnalyticsError);
}

}  // namespace
}  // namespace game::test
