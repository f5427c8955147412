// The game's own ad network: its settings file, loads answered by mode after their latency on
// the run's clock, full-screen ads that hold the frame's input and the sound while they are up,
// close by themselves or by the player once they may, earn a rewarded video's reward only when
// watched to the end, pay every impression, and a shown bottom banner taken off the safe area.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/audio/audio_system.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/real_clock_steps.hpp"
#include "engine/render/screen.hpp"
#include "platform/house_ads.hpp"
#include "platform/screen_info.hpp"

namespace {

using platform::HouseAdKind;
using platform::HouseAdMode;
using platform::HouseAdNetwork;

// Drives the ad network inside a real engine run, one frame of 1/60 s at a time, and checks its
// callbacks, screen state and hold on input. The HouseAds fixture owns the runtime, scene, audio
// and screen size; a test calls install first, then loads an ad or creates a banner, sets its
// event handlers, calls Show and steps frames until the effect is due. Expected times and payments
// come from test_settings, with two frames of tolerance on times. Input enters through the
// fixture's feed slot and, where the game's view matters, is read back by an InputWitness.
constexpr float kDt = 1.0f / 60.0f;

platform::HouseAdSettings test_settings() {
    platform::HouseAdSettings s;
    s.currency = "EUR";
    s.banner = {true, 1.0, 0, 0, 2000};
    s.rectangle = {true, 1.5, 0, 0, 4000};
    s.interstitial = {true, 1.0, 4.0, 2.0, 25000};
    s.rewarded = {true, 2.0, 6.0, 2.0, 50000};
    s.app_open = {true, 1.5, 3.0, 1.0, 15000};
    return s;
}

/// Records what the game under an ad would read of the frame's input.
class InputWitness : public engine::Component {
  public:
    int presses = 0, touches = 0, escapes = 0;
    // The sums run on over frames, so a test zeroes them before the stretch it wants to judge.
    void Update() override {
        const engine::Input& in = engine::runtime().input();
        presses += in.pointer_went_down() ? 1 : 0;
        touches += in.touch_count();
        escapes += in.key_went_down("Escape") ? 1 : 0;
    }
};

struct HouseAds : ::testing::Test {
    // Declared before network, so it is destroyed after the fixture has let go of its share of the
    // network.
    engine::Runtime rt{5};
    std::function<void(engine::Input&)> feed;  // this frame's events
    std::shared_ptr<HouseAdNetwork> network;
    // The screen size is static state shared with other tests; these initializers read it before
    // the constructor body changes it.
    int width_before = engine::Screen::width(), height_before = engine::Screen::height();

    HouseAds() {
        rt.hooks().input.add([this](engine::Runtime& r) {
            if (!feed) return;
            // The slot is emptied before the call, so events go in for exactly one frame. The
            // explicit null matters because a moved-from std::function is left in an unspecified
            // state.
            auto f = std::move(feed);
            feed = nullptr;
            f(r.input());
        });
        engine::install_audio(rt, true);
        rt.activate_scene(std::make_unique<engine::Scene>("Level", 2));
        // The banner test counts on this size when it spells out its safe-area rectangles.
        engine::Screen::set_size(540, 960);
    }
    ~HouseAds() override { engine::Screen::set_size(width_before, height_before); }

    // Has to run before any load helper, since network is null until then. The defaults give a
    // filled ad that closes itself at its full length; with headless false it stays up until
    // press_close or Escape.
    HouseAdNetwork& install(HouseAdMode mode = HouseAdMode::fill,
                            platform::HouseAdClose close = platform::HouseAdClose::complete,
                            bool headless = true) {
        platform::HouseAdOptions options;
        options.settings = test_settings();
        options.mode = mode;
        options.close = close;
        options.headless = headless;
        network = HouseAdNetwork::install(rt, options);
        return *network;
    }
    // Time moves in steps of kDt, so tests ask for slightly more than a limit to be surely past
    // it, such as 4.1 s for a 4 s ad.
    void run_seconds(double seconds) { engine_test::run_real_seconds(rt, seconds, kDt); }
    /// Seconds of the run's clock until `done`, or nullopt after `limit`.
    std::optional<double> seconds_until(const std::function<bool()>& done, double limit = 40) {
        return engine_test::real_seconds_until(rt, done, limit, kDt);
    }
    // Steps frames until the answer arrives, so callers get the ad as if loading were immediate.
    // The callback writes to a local, which is why the answer must come within the wait. An
    // unfilled load leaves the pointer null, waits out the whole limit and returns null, so
    // callers assert the result first.
    std::shared_ptr<platform::InterstitialAd> load_interstitial() {
        std::shared_ptr<platform::InterstitialAd> ad;
        network->LoadInterstitial("unit", [&](auto loaded, const std::string&) { ad = loaded; });
        seconds_until([&] { return ad != nullptr; });
        return ad;
    }
    // Works as load_interstitial does, but takes 2 s of the run's clock by the test settings.
    std::shared_ptr<platform::RewardedAd> load_rewarded() {
        std::shared_ptr<platform::RewardedAd> ad;
        network->LoadRewarded("unit", [&](auto loaded, const std::string&) { ad = loaded; });
        seconds_until([&] { return ad != nullptr; });
        return ad;
    }
};

// Loading the bundled file here makes a bad edit to the shipped settings fail a test. The rest
// feeds text straight to parse, which reports the source name and the path of the offending key.
TEST(HouseAdSettings, TheBundledFileLoadsAndMalformedOnesAreRefusedWithThePlace) {
    std::string error;
    ASSERT_TRUE(platform::HouseAdSettings::load(
        std::string(GRABLINE_CONTENT_DIR) + "/services/ad_network.json", &error))
        << error;

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "ads.json: not valid JSON"},
        {"[]", "ads.json: /: expected an object"},
        {R"({"banners": {}})", "ads.json: /banners: unknown setting"},
        {R"({"rewarded": {"length": -1}})", "/rewarded/length: expected seconds from 0 to 3600"},
        {R"({"banner": {"fill": "yes"}})", "/banner/fill: expected true or false"},
        {R"({"interstitial": {"revenue_micros": 0.5}})", "/interstitial/revenue_micros"},
        {R"({"app_open": {"colour": 1}})", "/app_open/colour: unknown setting"},
        {R"({"currency": "dollars"})", "/currency: expected a three-letter currency code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a message left by the previous case could satisfy the search below.
        error.clear();
        EXPECT_FALSE(platform::HouseAdSettings::parse(c.text, "ads.json", &error));
        // Only a part of the message is matched, so a case may name just the path and leave the
        // wording open.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    const auto partial = platform::HouseAdSettings::parse(R"({"rewarded": {"revenue_micros": 7}})",
                                                          "ads.json", &error);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->rewarded.revenue_micros, 7);
    // Compared with a default-constructed format and not a literal, so the test still holds if the
    // default length changes.
    EXPECT_EQ(partial->rewarded.length, platform::HouseAdFormat{}.length) << "absent keys keep "
                                                                             "their defaults";
}

struct LoadCase {
    const char* name;
    HouseAdMode mode;
    bool filled;
    double seconds;  // of the interstitial's 1 s latency
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes when a test fails.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// HouseAds already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HouseAdLoads : public HouseAds, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HouseAdLoads, AnswerByModeAfterTheirLatency) {
    install(GetParam().mode);
    bool answered = false;
    std::shared_ptr<platform::InterstitialAd> ad;
    std::string error;
    network->LoadInterstitial("unit", [&](auto loaded, const std::string& why) {
        answered = true;
        ad = loaded;
        error = why;
    });
    EXPECT_FALSE(answered) << "the answer never comes inside the call";
    const auto after = seconds_until([&] { return answered; });
    ASSERT_TRUE(after);
    // For slow mode this means about 10 s instead of the configured 1 s, still well inside the 40
    // s default limit.
    EXPECT_NEAR(*after, GetParam().seconds, 2 * kDt);
    EXPECT_EQ(ad != nullptr, GetParam().filled);
    // The error text is empty exactly when an ad is delivered, so a caller may test either one.
    EXPECT_EQ(error.empty(), GetParam().filled) << error;
    if (ad) {
        EXPECT_TRUE(ad->CanShowAd());
    }
}

// In fail_show mode the load itself fills and the ad reports that it can be shown; the failure
// comes only at Show. The lambda turns each name into the test's suffix, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, HouseAdLoads,
                         ::testing::Values(LoadCase{"fill", HouseAdMode::fill, true, 1.0},
                                           LoadCase{"nofill", HouseAdMode::nofill, false, 1.0},
                                           LoadCase{"slow", HouseAdMode::slow, true, 10.0},
                                           LoadCase{"fail_show", HouseAdMode::fail_show, true,
                                                    1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the same input before, during and after an ad, so that a zero count under the ad proves the
// hold and not a broken witness.
TEST_F(HouseAds, AFullScreenAdHoldsEveryPressTouchKeyAndTheSoundWhileItIsUp) {
    install();
    auto& witness = rt.scenes().active()->create_object("Game").add_component<InputWitness>();
    auto ad = load_interstitial();
    ASSERT_TRUE(ad);
    const auto press_everything = [](engine::Input& in) {
        in.pointer_down({270, 480});
        in.touch_event(3, engine::TouchPhase::began, {100, 100});
        in.key_down("Escape");
    };
    feed = press_everything;
    rt.run_frame(kDt);
    EXPECT_EQ(witness.presses, 1) << "before the ad the game sees its input";
    // The pointer and the touch are let go first, so that the next press_everything starts a new
    // press and a new touch.
    feed = [](engine::Input& in) {
        in.pointer_up({270, 480});
        in.touch_event(3, engine::TouchPhase::ended, {100, 100});
    };
    rt.run_frame(kDt);
    witness.presses = witness.touches = witness.escapes = 0;

    ad->Show();
    // Checked before any frame runs: Show itself puts the ad up and pauses the sound.
    EXPECT_TRUE(network->full_screen_on_screen());
    EXPECT_TRUE(engine::audio_paused(rt));
    feed = press_everything;  // Escape before the ad may close does nothing
    rt.run_frame(kDt);
    EXPECT_EQ(witness.presses, 0);
    EXPECT_EQ(witness.touches, 0);
    EXPECT_EQ(witness.escapes, 0);
    EXPECT_TRUE(network->full_screen_on_screen());

    run_seconds(4.1);  // its length: a headless ad closes itself
    EXPECT_FALSE(network->full_screen_on_screen());
    EXPECT_FALSE(engine::audio_paused(rt));
    feed = [](engine::Input& in) { in.pointer_down({10, 10}); };
    rt.run_frame(kDt);
    EXPECT_EQ(witness.presses, 1) << "the game has its input back";
}

// Both ways of closing run on the same network with a fresh ad each, so the second round also
// shows that a closed ad leaves room for the next one.
TEST_F(HouseAds, ThePlayerClosesByButtonOrEscapeOnlyOnceTheAdMayClose) {
    install(HouseAdMode::fill, platform::HouseAdClose::complete, /*headless=*/false);
    for (const bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape ? "Escape" : "close button");
        auto ad = load_interstitial();
        ASSERT_TRUE(ad);
        int closed = 0;
        ad->OnAdFullScreenContentClosed = [&] { ++closed; };
        ad->Show();
        run_seconds(1.0);
        // One second of the required two has passed, so the press is refused, the ad stays up and
        // close_in reads about 1.0.
        EXPECT_FALSE(network->press_close()) << "2 s before it may close";
        const auto view = network->full_screen();
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->may_close);
        EXPECT_NEAR(view->close_in, 1.0, 2 * kDt);
        // Now 2.1 s have passed and the ad may close; the further 10 s go far beyond its 4 s
        // length, at which a headless ad would have closed itself.
        run_seconds(1.1);
        run_seconds(10);
        EXPECT_TRUE(network->full_screen_on_screen()) << "in a window it waits for the player";
        if (by_escape) {
            // Escape travels through the frame's input, so a frame must run before the ad is gone,
            // whereas press_close acts at once.
            feed = [](engine::Input& in) { in.key_down("Escape"); };
            rt.run_frame(kDt);
        } else {
            EXPECT_TRUE(network->press_close());
        }
        EXPECT_FALSE(network->full_screen_on_screen());
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(ad->CanShowAd()) << "each ad is shown once";
    }
}

struct RewardCase {
    const char* name;
    platform::HouseAdClose close;
    bool headless;
    bool earned;
    double closes_after;  // seconds of its 6 s length; -1: stays up
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class HouseRewarded : public HouseAds, public ::testing::WithParamInterface<RewardCase> {};

// Times the reward and the close separately, both from the moment of Show, to tell a reward at the
// end from one given merely for closing.
TEST_P(HouseRewarded, EarnsItsRewardOnlyWhenWatchedToTheEnd) {
    const RewardCase& c = GetParam();
    install(HouseAdMode::fill, c.close, c.headless);
    auto ad = load_rewarded();
    ASSERT_TRUE(ad);
    EXPECT_NE(ad->GetResponseInfo().find("\"ad_unit\": \"unit\""), std::string::npos)
        << ad->GetResponseInfo();
    int rewards = 0, closed = 0;
    double earned_at = -1;
    const double start = rt.time().realtime();
    // Set before Show so that no event can be missed.
    ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    ad->Show([&](const platform::AdReward&) {
        ++rewards;
        earned_at = rt.time().realtime() - start;
    });
    // The 8 s limit outlasts the 6 s video, so running into it means that the ad is waiting for
    // the player.
    const auto closes = seconds_until([&] { return closed > 0; }, 8);
    // An exact count, so a reward paid twice fails as well.
    EXPECT_EQ(rewards, c.earned ? 1 : 0);
    if (c.earned) {
        EXPECT_NEAR(earned_at, 6.0, 2 * kDt);
    }
    // In a window the reward is earned at 6 s while the ad is still up, and the player then closes
    // it.
    if (c.closes_after < 0) {
        EXPECT_FALSE(closes);
        EXPECT_TRUE(network->full_screen()->rewarded);
        EXPECT_TRUE(network->press_close()) << "after its reward it may close";
    } else {
        ASSERT_TRUE(closes);
        EXPECT_NEAR(*closes, c.closes_after, 2 * kDt);
    }
}

// The early ending closes at 3 s, half of the 6 s length, and earns nothing; the other two reach 6
// s and earn the reward.
INSTANTIATE_TEST_SUITE_P(
    Endings, HouseRewarded,
    ::testing::Values(RewardCase{"headless_complete", platform::HouseAdClose::complete, true, true,
                                 6.0},
                      RewardCase{"headless_early", platform::HouseAdClose::early, true, false, 3.0},
                      RewardCase{"window", platform::HouseAdClose::complete, false, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAds, ClosingARewardedVideoEarlyEarnsNothing) {
    install(HouseAdMode::fill, platform::HouseAdClose::complete, /*headless=*/false);
    auto ad = load_rewarded();
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](const platform::AdReward&) { ++rewards; });
    // Past the 2 s after which it may close, yet short of the 6 s that earn the reward.
    run_seconds(2.5);
    feed = [](engine::Input& in) { in.key_down("Escape"); };
    rt.run_frame(kDt);
    EXPECT_FALSE(network->full_screen_on_screen());
    // Goes on to about 8.5 s after Show, so a reward timer that outlived the close would be
    // caught.
    run_seconds(6);
    EXPECT_EQ(rewards, 0);
}

TEST_F(HouseAds, FailedShowsComeAsTheFailedEventOnTheNextFrame) {
    install(HouseAdMode::fail_show);
    auto ad = load_interstitial();
    ASSERT_TRUE(ad);
    std::string failure;
    int opened = 0;
    ad->OnAdFullScreenContentFailed = [&](const std::string& why) { failure = why; };
    ad->OnAdFullScreenContentOpened = [&] { ++opened; };
    ad->Show();
    // The failure is not raised inside Show, so a handler never runs in the middle of the caller's
    // code.
    EXPECT_TRUE(failure.empty());
    rt.run_frame(kDt);
    EXPECT_EQ(failure, "the ad could not be presented");
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(network->full_screen_on_screen());
    EXPECT_FALSE(engine::audio_paused(rt));
}

// Covers two separate refusals: the screen is taken, and the ad has been used up.
TEST_F(HouseAds, ASecondAdWhileOneIsUpAndASecondShowOfTheSameAdFail) {
    install();
    auto first = load_interstitial();
    // Both are loaded before either is shown, because loading steps frames and would use up the
    // first ad's time on screen.
    auto second = load_interstitial();
    ASSERT_TRUE(first && second);
    int second_failed = 0, first_failed = 0;
    second->OnAdFullScreenContentFailed = [&](const std::string&) { ++second_failed; };
    first->OnAdFullScreenContentFailed = [&](const std::string&) { ++first_failed; };
    first->Show();
    second->Show();
    rt.run_frame(kDt);
    EXPECT_EQ(second_failed, 1);
    // The first ad closes itself at 4 s, so the next failure comes from showing it again and not
    // from a busy screen.
    run_seconds(4.1);
    first->Show();
    rt.run_frame(kDt);
    EXPECT_EQ(first_failed, 1);
    EXPECT_FALSE(network->full_screen_on_screen());
}

TEST_F(HouseAds, EveryImpressionPaysBySettingsAndABannerPaysOncePerLoadSeen) {
    install();
    auto ad = load_interstitial();
    ASSERT_TRUE(ad);
    std::vector<platform::AdValue> paid;
    ad->OnAdPaid = [&](const platform::AdValue& v) { paid.push_back(v); };
    ad->Show();
    rt.run_frame(kDt);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Value, 25000);
    EXPECT_EQ(paid[0].CurrencyCode, "EUR");

    paid.clear();
    auto banner = network->CreateBanner("b", platform::BannerSize::AnchoredAdaptive,
                                        platform::BannerPosition::Bottom);
    int loads = 0;
    banner->OnBannerAdLoaded = [&] { ++loads; };
    banner->OnAdPaid = [&](const platform::AdValue& v) { paid.push_back(v); };
    banner->LoadAd();
    // Just past the banner's 1 s latency: it is loaded but has not been shown.
    run_seconds(1.1);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(paid.empty()) << "a hidden banner earns nothing";
    // Hiding and showing again stays one impression, because payment goes by the load and not by
    // the call to Show.
    banner->Show();
    banner->Hide();
    banner->Show();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Value, 2000);
    // The banner is still on screen, so this load pays when it arrives, without another Show.
    banner->LoadAd();
    run_seconds(1.1);
    EXPECT_EQ(paid.size(), 2u) << "a fresh load on screen is a new impression";
}

TEST_F(HouseAds, AShownBottomBannerIsTakenOffTheSafeArea) {
    install();
    // The safe area is shared state, so any earlier setting is dropped before the whole screen is
    // taken as the reference.
    platform::ScreenInfo::clear_safe_area();
    const engine::Rect whole = platform::ScreenInfo::safe_area();
    auto banner = network->CreateBanner("b", platform::BannerSize::AnchoredAdaptive,
                                        platform::BannerPosition::Bottom);
    auto rectangle = network->CreateBanner("r", platform::BannerSize::MediumRectangle,
                                           platform::BannerPosition::BottomRight);
    banner->LoadAd();
    rectangle->LoadAd();
    // Long enough for both loads, the rectangle's 1.5 s being the longer.
    run_seconds(1.6);
    rectangle->Show();
    EXPECT_EQ(platform::ScreenInfo::safe_area(), whole) << "the rectangle is not a band";
    banner->Show();
    const float band = HouseAdNetwork::adaptive_banner_height({540, 960});
    // The y axis runs upwards from the bottom edge, so the banner raises y and shortens the height
    // by the same amount. A band of 90, for example, would leave {0, 90, 540, 870}.
    EXPECT_EQ(platform::ScreenInfo::safe_area(), (engine::Rect{0, band, 540, 960 - band}));
    const auto places = network->banners_on_screen();
    ASSERT_EQ(places.size(), 2u);
    // The rectangle is expected second in the list although it was shown first.
    EXPECT_GE(places[1].rect.y, band) << "the rectangle sits above the bottom banner";

    // The two margins overlap and do not add up: the bottom one is 100 and the banner fits inside
    // it, so the area stays as the device set it.
    platform::ScreenInfo::set_safe_area({0, 100, 540, 800});  // a notch at the bottom, too
    EXPECT_EQ(platform::ScreenInfo::safe_area(), (engine::Rect{0, 100, 540, 800}))
        << "a device margin taller than the banner already clears it";
    platform::ScreenInfo::clear_safe_area();
    banner->Hide();
    EXPECT_EQ(platform::ScreenInfo::safe_area(), whole);
    banner->Show();
    // Destroyed while shown, without a Hide first, the banner must still give its band back.
    banner->Destroy();
    EXPECT_EQ(platform::ScreenInfo::safe_area(), whole);
}

}  // namespace
