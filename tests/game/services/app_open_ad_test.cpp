// App-open ads: shown when the game gets the focus back, while the ad is under 4 hours old on the
// calendar, never right after one of the game's own full-screen ads, never over itself, not at
// all while switched off or before the configuration; a close or a failed show loads the next.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/core/calendar_clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/real_clock_steps.hpp"
#include "platform/attribution.hpp"
#include "platform/house_ads.hpp"
#include "services/ads_manager.hpp"
#include "services/app_open_ad_manager.hpp"

namespace game::test {
namespace {

// Runs AppOpenAdManager and adsManager together against the house ad network, with a calendar
// clock and attribution records the tests can read. The fixture builds both components on one
// object, links them and marks the configuration as fetched. A test then loads an ad with
// start_loading, takes the focus away and gives it back with focus_return, and looks at the
// network's full screen and the captured log. Loading and showing take real time, so the waits
// must outlast the durations set in the fixture's options.
constexpr float kDt = 1.0f / 60.0f;
constexpr std::int64_t kStart = 1798106400;  // 2026-12-24T10:00:00Z

struct AppOpenTest : ::testing::Test {
    engine::Runtime rt{17};
    platform::LocalAttribution& attribution = platform::Attribution::install(rt, std::nullopt);
    std::shared_ptr<platform::HouseAdNetwork> network;
    adsManager* ads = nullptr;
    AppOpenAdManager* open = nullptr;

    // The mode is a parameter so that a derived fixture can have shows fail; it must be known
    // before the network is installed.
    explicit AppOpenTest(platform::HouseAdMode mode = platform::HouseAdMode::fill) {
        engine::install_audio(rt, true);
        engine::CalendarClock::install(rt, kStart);
        platform::HouseAdOptions options;
        options.mode = mode;
        // The waits in the tests follow these settings: 3.1 seconds outlast the 3.0 second
        // app-open ad and 2.1 the 2.0 second interstitial. The 15000 is the payment in millionths,
        // logged as 0.015 USD.
        options.settings.app_open = {true, 1.0, 3.0, 1.0, 15000};
        options.settings.interstitial = {true, 1.0, 2.0, 1.0, 0};
        network = platform::HouseAdNetwork::install(rt, options);
        rt.activate_scene(std::make_unique<engine::Scene>("MainMenu", 1));
        auto& services = rt.scenes().active()->create_object("Services");
        ads = &services.add_component<adsManager>();
        open = &services.add_component<AppOpenAdManager>();
        // Links the two managers.
        ads->script = open;
        // Set here because nothing is shown before the configuration has been fetched.
        ads->isDataFetched = true;
        open->AppOpenAdId = "open-1";
        open->isAppOpenEnabled = true;
        rt.run_frame(kDt);
    }
    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, kDt); }
    void start_loading() {
        open->CustomStart();
        run_seconds(1.05);
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(open->ad);
    }
    /// The player leaves the game and comes back; returns the log of the return.
    std::string focus_return() {
        // Focus is lost before the capture begins, so the returned log holds only what the return
        // caused.
        rt.application_focus(false);
        engine::log::begin_capture();
        rt.application_focus(true);
        rt.run_frame(kDt);
        return engine::log::end_capture();
    }
    bool app_open_on_screen() const {
        const auto view = network->full_screen();
        // The kind is compared because an interstitial can fill the screen too; with nothing on
        // screen the view is empty.
        return view && view->kind == platform::HouseAdKind::app_open;
    }
};

struct AgeCase {
    const char* name;
    std::int64_t age_seconds;
    bool shown;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.name;
}

// AppOpenTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AppOpenAge : public AppOpenTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AppOpenAge, ShownOnlyWhileLessThanFourHoursOld) {
    const AgeCase& c = GetParam();
    start_loading();
    // Moves the calendar alone, so the ad ages by hours without any frames being run.
    engine::step_calendar(c.age_seconds);
    EXPECT_EQ(open->IsAdAvailable(), c.shown);
    const std::string log = focus_return();
    EXPECT_EQ(app_open_on_screen(), c.shown);
    EXPECT_EQ(log.find("AppOpenAdShowed") != std::string::npos, c.shown) << log;
    EXPECT_EQ(log.find("AdIsNotAvailable") != std::string::npos, !c.shown) << log;
    if (c.shown) {
        EXPECT_TRUE(open->isShowingAd) << "opened on the next frame";
        run_seconds(3.1);
        EXPECT_FALSE(open->isShowingAd);
    }
}

// 3 h 59 min is 14340 seconds, one minute under the limit of 14400. Exactly 14400 is refused, so
// the comparison is strict.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenAge,
                         ::testing::Values(AgeCase{"fresh", 0, true},
                                           AgeCase{"three_hours_59", 3 * 3600 + 59 * 60, true},
                                           AgeCase{"exactly_four_hours", 4 * 3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppOpenTest, AReturnRightAfterAnInterstitialShowsNothingAndClearsTheHold) {
    start_loading();
    ads->RequestInterstitialAd();
    run_seconds(1.05);
    ads->ShowInterstitialAd();
    run_seconds(1.5 + 2.1);  // the overlay, then the ad's length
    ASSERT_FALSE(network->full_screen_on_screen());
    ASSERT_TRUE(ads->AppOpenAdToLoad);
    // The interstitial closed about 0.1 seconds before this wait, so the focus returns some 1.1
    // seconds after the close, while the hold is still on.
    run_seconds(1.0);
    const std::string log = focus_return();
    EXPECT_FALSE(app_open_on_screen());
    EXPECT_FALSE(ads->AppOpenAdToLoad);
    EXPECT_EQ(log.find("AdIsNotAvailable"), std::string::npos) << "skipped, not unavailable";
    // The skipped return used up the hold but not the loaded ad, so this one can show it.
    focus_return();
    EXPECT_TRUE(app_open_on_screen()) << "the next return shows it";
}

TEST_F(AppOpenTest, AReturnWhileItIsShowingIsNotAvailable) {
    start_loading();
    focus_return();
    rt.run_frame(kDt);
    ASSERT_TRUE(open->isShowingAd);
    EXPECT_NE(focus_return().find("AdIsNotAvailable"), std::string::npos);
}

TEST_F(AppOpenTest, NothingIsShownSwitchedOffOrBeforeTheConfigurationOrOnLosingFocus) {
    start_loading();
    open->isAppOpenEnabled = false;
    focus_return();
    EXPECT_FALSE(app_open_on_screen());
    // The switch governs showing, not loading.
    EXPECT_TRUE(open->ad) << "loaded all the same";
    open->isAppOpenEnabled = true;
    ads->isDataFetched = false;
    focus_return();
    EXPECT_FALSE(app_open_on_screen());
    // Both conditions are restored first, so losing the focus is the one reason left for nothing
    // to show.
    ads->isDataFetched = true;
    rt.application_focus(false);
    rt.run_frame(kDt);
    EXPECT_FALSE(app_open_on_screen());
}

TEST_F(AppOpenTest, TheTestIdIsUsedWhateverWasConfigured) {
    // Set before CustomStart so that the load already uses the test id; it overwrites the open-1
    // given by the fixture.
    open->isTestAd = true;
    start_loading();
    EXPECT_EQ(open->AppOpenAdId, platform::test_ids::kAppOpen);
    focus_return();
    ASSERT_TRUE(app_open_on_screen());
    EXPECT_EQ(network->full_screen()->ad_unit_id, platform::test_ids::kAppOpen);
}

TEST_F(AppOpenTest, AClosedAdLoadsTheNextAndItsPaymentIsReported) {
    start_loading();
    // Kept for comparison: a non-null ad afterwards would prove nothing if it were still the one
    // that was closed.
    const auto first = open->ad;
    std::string log = focus_return();
    // focus_return has ended its own capture, so a second one covers the close and the reload, and
    // the two are joined. The first ad loaded before either began, so the "loaded" line must come
    // from its replacement.
    engine::log::begin_capture();
    run_seconds(3.1);
    run_seconds(1.05);
    log += engine::log::end_capture();
    for (const char* line :
         {"Displayed app open ad", "App open ad paid 15000 USD.",
          "App open ad full screen content "
          "closed.",
          "Closed app open ad", "App open ad loaded",
          "[AdjustRevenueLogger] Ad Revenue Logged: 0.015 USD, Source: house_ad_network"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(open->ad);
    EXPECT_NE(open->ad, first);
    ASSERT_EQ(attribution.records().size(), 1u);
    // Loading takes just over a second from kStart and the ad opens right after, hence 10:00:01. A
    // payment booked at the close would be about three seconds later.
    EXPECT_EQ(attribution.records()[0].time, "2026-12-24T10:00:01Z");
}

// TEST_F needs a fixture that can be default-constructed, so the mode is fixed in a derived one.
struct FailingAppOpen : AppOpenTest {
    FailingAppOpen() : AppOpenTest(platform::HouseAdMode::fail_show) {}
};

TEST_F(FailingAppOpen, AFailedShowIsLoggedAndTheNextAdLoads) {
    start_loading();
    const auto first = open->ad;
    std::string log = focus_return();
    engine::log::begin_capture();
    rt.run_frame(kDt);
    // Long enough for the one-second load that the failed show sets off.
    run_seconds(1.05);
    log += engine::log::end_capture();
    EXPECT_NE(log.find("App open ad failed to open full screen content with error : the ad "
                       "could not be presented"),
              std::string::npos)
        << log;
    EXPECT_TRUE(open->ad);
    EXPECT_NE(open->ad, first);
    EXPECT_FALSE(open->isShowingAd);
}

}  // namespace
}  // namespace game::test
