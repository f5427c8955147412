/*
 * Loads, shows and retires the interstitial, rewarded and banner ads, and passes rewards and paid
 * revenue on. EnableAdsManager sets a latch, and the next Update starts the staggered first
 * requests. Load callbacks store the full-screen ads and bind their events, which drive the rest:
 * a closed interstitial or rewarded ad requests its successor. Callbacks hold an engine::Ref to
 * the manager and test it before use, because they can fire after the manager is gone. Requests
 * return early while canShowAds is false.
 */
#include "services/ads_manager.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "frontend/reward_video.hpp"
#include "platform/analytics.hpp"
#include "platform/attribution.hpp"
#include "services/ad_handle.hpp"
#include "services/ad_revenue.hpp"
#include "services/fire_base_initialization.hpp"

namespace game {

engine::Ref<adsManager> adsManager::Instance;
// One receiver per kind: assigning a new one replaces the old. Reward calls them, and an empty one
// is skipped.
std::function<void()> adsManager::ShopRewardReceiver;
std::function<void()> adsManager::DailyRewardReceiver;

namespace {

// Real-time seconds the loading screen is up before the interstitial is shown.
constexpr double kAdScreenSeconds = 1.5;
constexpr double kAppOpenHoldSeconds = 3.0;
// Spread out so that the three first loads do not start together.
constexpr double kBannerDelay = 3.0, kInterstitialDelay = 6.0, kRewardedDelay = 9.0;
constexpr double kRewardRouteSeconds = 0.1;
constexpr float kUnlockWait = 0.1f;
constexpr float kNoticeSeconds = 1.0f;

}  // namespace

// Ad handles go out through ad_handle, which pairs the presence of a handle with the unit id
// currently configured, not an id read from the ad itself.
void adsManager::describe(engine::TypeBuilder<adsManager>& t) {
    t.setting("BannerAdID", &adsManager::BannerAdID)
        .setting("isBannerEnabled", &adsManager::isBannerEnabled)
        .setting("InterstitialAdID", &adsManager::InterstitialAdID)
        .setting("isInterstitialWinEnabled", &adsManager::isInterstitialWinEnabled)
        .setting("interstitialWinFrequency", &adsManager::interstitialWinFrequency)
        .setting("isInterstitialFailEnabled", &adsManager::isInterstitialFailEnabled)
        .setting("interstitialFailFrequency", &adsManager::interstitialFailFrequency)
        .setting("RewardedVideoAdID", &adsManager::RewardedVideoAdID)
        .setting("isRewardedEnabled", &adsManager::isRewardedEnabled)
        .setting("RectBannerAdID", &adsManager::RectBannerAdID)
        .setting("IsShowTestAds", &adsManager::IsShowTestAds)
        .setting("ShowDebugLogs", &adsManager::ShowDebugLogs)
        .state("isRectBannerAdVisible", &adsManager::isRectBannerAdVisible)
        .state("isBannerVisible", &adsManager::isBannerVisible)
        .state("isRewardedVideoAdLoaded", &adsManager::isRewardedVideoAdLoaded)
        .state("myBannerView",
               [](const adsManager& m) { return ad_handle(m.myBannerView.get(), m.BannerAdID); })
        .state("_interstitialAd",
               [](const adsManager& m) {
                   return ad_handle(m._interstitialAd.get(), m.InterstitialAdID);
               })
        .state("rewardBasedVideo",
               [](const adsManager& m) {
                   return ad_handle(m.rewardBasedVideo.get(), m.RewardedVideoAdID);
               })
        .state("AppOpenAdToLoad", &adsManager::AppOpenAdToLoad)
        .state("myRectBannerView",
               [](const adsManager& m) {
                   return ad_handle(m.myRectBannerView.get(), m.RectBannerAdID);
               })
        .state("tempRectBannerView",
               [](const adsManager& m) {
                   return ad_handle(m.tempRectBannerView.get(), m.RectBannerAdID);
               })
        .setting("script", &adsManager::script)
        .setting("canShowAds", &adsManager::canShowAds)
        .state("RequestOnce", &adsManager::RequestOnce)
        .setting("AdScreen", &adsManager::AdScreen)
        .state("isDataFetched", &adsManager::isDataFetched)
        .state("failCount", &adsManager::failCount)
        .state("isShopReward", &adsManager::isShopReward)
        .state("isNextDayDaily", &adsManager::isNextDayDaily)
        .state("PreviousId", &adsManager::PreviousId)
        .static_field("Instance", &adsManager::Instance)
        .operation("EnableAdsManager", &adsManager::EnableAdsManager)
        .operation("OnRewardedVideoComplete", &adsManager::OnRewardedVideoComplete)
        .operation("ShowRectBannerAd", &adsManager::ShowRectBannerAd)
        .operation("HideRectBannerAd", &adsManager::HideRectBannerAd)
        .operation("ShowBannerAd", &adsManager::ShowBannerAd)
        .operation("HideBannerAd", &adsManager::HideBannerAd)
        .operation("RequestBannerAd", &adsManager::RequestBannerAd);
}

void adsManager::Awake() {
    if (!Instance) {
        Instance = engine::Ref<adsManager>(this);
    } else if (Instance.get() != this) {
        // A copy stops here, before it is kept across scenes or changes its ids.
        engine::destroy(game_object());
        return;
    }
    game_object().dont_destroy_on_load();
    // Overwrites the id fields themselves, so later requests and the state dump both use the test
    // ids.
    if (IsShowTestAds) {
        BannerAdID = platform::test_ids::kBanner;
        RectBannerAdID = platform::test_ids::kBanner;
        InterstitialAdID = platform::test_ids::kInterstitial;
        RewardedVideoAdID = platform::test_ids::kRewarded;
    }
}

void adsManager::Update() {
    if (!RequestOnce) return;
    // Cleared before the sequences start, so one EnableAdsManager call gives one round of
    // requests.
    RequestOnce = false;
    if (isBannerEnabled)
        start_sequence(after_game_seconds(kBannerDelay, &adsManager::RequestBannerAd));
    // The win and fail switches are not consulted here; this request and the rewarded one depend
    // on canShowAds when their delay ends.
    start_sequence(after_game_seconds(kInterstitialDelay, &adsManager::RequestInterstitialAd));
    start_sequence(after_game_seconds(kRewardedDelay, &adsManager::RequestRewardedVideoAd));
    if (script) script->CustomStart();
}

// Takes a pointer to the request method, so one sequence serves all three delays. The method runs
// its own canShowAds check after the wait, so ads turned off meanwhile are not requested.
engine::Sequence adsManager::after_game_seconds(double seconds, void (adsManager::*request)()) {
    co_await engine::wait_seconds(static_cast<float>(seconds));
    (this->*request)();
}

void adsManager::EnableAdsManager() {
    // Several calls before the next Update still lead to a single round, because this just sets a
    // flag.
    RequestOnce = true;
}

void adsManager::Start() {
    // Nothing waits for the network to be ready: its first load simply comes later.
    platform::AdNetwork::current().Initialize([] {});
}

void adsManager::OnDestroy() {
    // Loads in flight are not cancelled: their callbacks find the manager gone and destroy the ad
    // they were given.
    destroy_interstitial();
    // Handles go back to the network; the bottom banner is the one the design leaves up.
    if (rewardBasedVideo) rewardBasedVideo->Destroy();
    if (myRectBannerView) myRectBannerView->Destroy();
    if (tempRectBannerView) tempRectBannerView->Destroy();
}

// ---- interstitials ---------------------------------------------------------------------------

void adsManager::ShowInterstitialAd() {
    AppOpenAdToLoad = true;
    if (canShowAds) start_sequence(ShowLoadingAdScreen());
}

engine::Sequence adsManager::ShowLoadingAdScreen() {
    // Without a ready ad this attempt shows nothing; it starts a load so that a later attempt can
    // succeed.
    if (!interstitial_ready()) {
        RequestInterstitialAd();
        co_return;
    }
    if (AdScreen) AdScreen->set_active(true);
    // The handlers for a closed or failed interstitial bring the banner back.
    HideBannerAd();
    co_await engine::wait_realtime(kAdScreenSeconds);
    // Tested again because a request made during the wait may have emptied the handle.
    if (_interstitialAd) _interstitialAd->Show();
}

void adsManager::RequestInterstitialAd() {
    if (!canShowAds) return;
    // The old ad goes before the new one arrives, so interstitial_ready is false until the load
    // succeeds.
    destroy_interstitial();
    engine::Ref<adsManager> self(this);
    platform::AdNetwork::current().LoadInterstitial(
        InterstitialAdID,
        [self](std::shared_ptr<platform::InterstitialAd> ad, const std::string& error) {
            // A failed load is left alone: the next show attempt or close requests again.
            if (!ad || !error.empty()) return;
            if (!self) {
                ad->Destroy();  // the manager went away while the ad was loading
                return;
            }
            self->destroy_interstitial();  // a second load may have finished first
            self->_interstitialAd = std::move(ad);
            // Bound as soon as the ad is stored, so the handlers are in place before
            // ShowLoadingAdScreen can show it.
            self->bind_interstitial_events(*self->_interstitialAd);
            self->bind_paid(self->_interstitialAd->OnAdPaid);
        });
}

bool adsManager::interstitial_ready() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

void adsManager::destroy_interstitial() {
    if (!_interstitialAd) return;
    // Emptying the member before Destroy means that anything Destroy sets off sees no current ad,
    // and a nested call returns at the first test.
    auto ad = std::move(_interstitialAd);
    _interstitialAd.reset();
    ad->Destroy();
    // One of the ad's own events may be running this (a close requests the next ad): the
    // handle is let go on the next frame, not under its running handler.
    if (engine::Runtime::has_current()) engine::runtime().dispatcher().post([ad] {});
}

void adsManager::bind_interstitial_events(platform::InterstitialAd& ad) {
    // The ad may outlive this manager inside the network: every handler checks it still exists.
    engine::Ref<adsManager> self(this);
    // This event reports a failure to show the ad, whatever the handler's name says; load errors
    // end in the callback of RequestInterstitialAd.
    ad.OnAdFullScreenContentFailed = [self](const std::string&) {
        if (self) self->HandleOnInterstatialAdFailedToLoad();
    };
    ad.OnAdFullScreenContentOpened = [self] {
        if (self) self->HandleOnInterstatialAdOpened();
    };
    ad.OnAdFullScreenContentClosed = [self] {
        if (self) self->HandleOnInterstatialAdClosed();
    };
    ad.OnAdImpressionRecorded = [self] {
        if (self) self->HandleOnInterstatialDisplayed();
    };
}

void adsManager::hide_ad_screen() {
    // Called from all four interstitial handlers, so whichever event comes first takes the loading
    // screen down and later calls just repeat the same state.
    if (AdScreen) AdScreen->set_active(false);
}

void adsManager::HandleOnInterstatialAdFailedToLoad() {
    hide_ad_screen();
    // No closed event is relied on here: the banner hidden for the ad is restored directly.
    ShowBannerAd();
}

void adsManager::HandleOnInterstatialAdOpened() {
    hide_ad_screen();
    if (FireBaseInitialization::Instance) FireBaseInitialization::LogEvent("interstitial_Shown");
}

void adsManager::HandleOnInterstatialAdClosed() {
    hide_ad_screen();
    ShowBannerAd();
    start_sequence(SetInterStitialBool());
    // Destroys the ad whose close event is still running, which is why destroy_interstitial delays
    // letting go of the handle.
    RequestInterstitialAd();
    if (ShowDebugLogs) engine::log::info("HandleAdClosed event received");
}

void adsManager::HandleOnInterstatialDisplayed() {
    hide_ad_screen();
}

// Runs after a close or an earned reward and lowers the flag that the show methods raised, 3 real
// seconds later.
engine::Sequence adsManager::SetInterStitialBool() {
    co_await engine::wait_realtime(kAppOpenHoldSeconds);
    AppOpenAdToLoad = false;
}

// ---- bottom banner ---------------------------------------------------------------------------

void adsManager::bind_paid(std::function<void(const platform::AdValue&)>& event) {
    engine::Ref<adsManager> self(this);
    // Assigns rather than adds, so binding again replaces the earlier handler. Interstitial,
    // rewarded and both banner kinds share this route to HandleOnAddPaid.
    event = [self](const platform::AdValue& value) {
        if (self) self->HandleOnAddPaid(value);
    };
}

void adsManager::RequestBannerAd() {
    if (!canShowAds) return;
    myBannerView = platform::AdNetwork::current().CreateBanner(
        BannerAdID, platform::BannerSize::AnchoredAdaptive, platform::BannerPosition::Bottom);
    engine::Ref<adsManager> self(this);
    // Weak because the view owns the handler: a shared pointer in the capture would make the view
    // keep itself alive.
    std::weak_ptr<platform::BannerView> view = myBannerView;
    // Runs at every load of this view.
    myBannerView->OnBannerAdLoaded = [self, view] {
        // A banner hidden while it was loading stays hidden when the load finishes.
        if (!self || !self->isBannerVisible) return;
        if (auto banner = view.lock()) banner->Show();
    };
    bind_paid(myBannerView->OnAdPaid);
    // Comes last so that the handlers are in place when the load reports.
    myBannerView->LoadAd();
}

void adsManager::ShowBannerAd() {
    // Does nothing until RequestBannerAd has created the view.
    if (canShowAds && myBannerView) myBannerView->Show();
}

void adsManager::HideBannerAd() {
    isBannerVisible = false;
    if (myBannerView) {
        myBannerView->Hide();
        engine::log::error("***It is reaching hrere");
    }
}

// ---- rectangle banner ------------------------------------------------------------------------

void adsManager::RequestRectBannerAd() {
    if (!canShowAds) return;
    // The previous view is kept aside until the new load ends. With three quick requests for A, B
    // and C, the third destroys A, sets B aside and makes C current.
    if (myRectBannerView) {
        if (tempRectBannerView) tempRectBannerView->Destroy();
        tempRectBannerView = std::move(myRectBannerView);
    }
    isRectBannerAdVisible = true;
    myRectBannerView = platform::AdNetwork::current().CreateBanner(
        RectBannerAdID, platform::BannerSize::MediumRectangle,
        platform::BannerPosition::BottomRight);
    engine::Ref<adsManager> self(this);
    std::weak_ptr<platform::BannerView> view = myRectBannerView;
    // Shared by both load outcomes. The reset matters because a view can load more than once, and
    // the next load must not destroy the same view again.
    auto drop_previous = [](adsManager& m) {
        if (!m.tempRectBannerView) return;
        m.tempRectBannerView->Destroy();
        m.tempRectBannerView.reset();
    };
    myRectBannerView->OnBannerAdLoaded = [self, view, drop_previous] {
        if (!self) return;
        drop_previous(*self);
        engine::log::info("HandleAdLoaded event received");
        auto banner = view.lock();
        // A late load of a replaced view fails the comparison, and a hide during loading fails the
        // flag, so neither puts a banner on screen.
        if (banner && banner == self->myRectBannerView && self->isRectBannerAdVisible)
            banner->Show();
    };
    myRectBannerView->OnBannerAdLoadFailed = [self, drop_previous](const std::string&) {
        if (self) drop_previous(*self);
    };
    bind_paid(myRectBannerView->OnAdPaid);
    myRectBannerView->LoadAd();
    // Keeps the view off screen while it loads; the loaded handler shows it if it is still wanted.
    myRectBannerView->Hide();
}

void adsManager::ShowRectBannerAd() {
    // Creates a fresh view at each show instead of bringing the hidden one back.
    if (canShowAds) RequestRectBannerAd();
}

void adsManager::HideRectBannerAd() {
    if (!canShowAds) return;
    // Also tells a load still in flight not to show its view.
    isRectBannerAdVisible = false;
    if (myRectBannerView) myRectBannerView->Hide();
}

// ---- rewarded video ----------------------------------------------------------------------------

void adsManager::RequestRewardedVideoAd() {
    if (!canShowAds) return;
    // From here until a load succeeds CanShowRewardedAd answers false.
    isRewardedVideoAdLoaded = false;
    if (rewardBasedVideo) {
        rewardBasedVideo->Destroy();
        // Its close handler may be the caller: the handle goes on the next frame.
        if (engine::Runtime::has_current())
            engine::runtime().dispatcher().post([old = std::move(rewardBasedVideo)] {});
        // After the post the handle is already moved out; without a current runtime this is what
        // lets it go.
        rewardBasedVideo.reset();
    }
    engine::Ref<adsManager> self(this);
    platform::AdNetwork::current().LoadRewarded(
        RewardedVideoAdID,
        [self](std::shared_ptr<platform::RewardedAd> ad, const std::string& error) {
            if (!self) {
                if (ad) ad->Destroy();
                return;
            }
            // There is no automatic retry: the next ShowRewardedVideoAd finds no ad and requests
            // again.
            if (!ad || !error.empty()) {
                self->isRewardedVideoAdLoaded = false;
                engine::log::error("Rewarded ad failed to load an ad with error : {}",
                                   error.empty() ? std::string("no ad") : error);
                return;
            }
            if (self->rewardBasedVideo) self->rewardBasedVideo->Destroy();  // a later load won
            self->isRewardedVideoAdLoaded = true;
            engine::log::info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
            self->rewardBasedVideo = std::move(ad);
            engine::Ref<adsManager> owner = self;
            self->rewardBasedVideo->OnAdFullScreenContentClosed = [owner] {
                if (owner) owner->HandleRewardBasedVideoClosed();
            };
            self->bind_paid(self->rewardBasedVideo->OnAdPaid);
        });
}

bool adsManager::CanShowRewardedAd() const {
    return isRewardedVideoAdLoaded && rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

void adsManager::ShowRewardedVideoAd() {
    if (!canShowAds) return;
    if (CanShowRewardedAd()) {
        AppOpenAdToLoad = true;
        engine::Ref<adsManager> self(this);
        // The reward hangs on this callback and not on the close handler, so an ad closed without
        // it grants nothing.
        rewardBasedVideo->Show([self](const platform::AdReward&) {
            if (!self) return;
            self->start_sequence(self->SetInterStitialBool());
            self->start_sequence(self->Reward());
        });
        return;
    }
    // With no ad to show, starts a new load and puts up the notice. Repeated presses can start
    // overlapping loads; the load callback keeps the latest to arrive.
    RequestRewardedVideoAd();
    if (RewardVideo::_instance)
        start_sequence(RewardVideo::_instance->VideoNotAvailablePanel(kNoticeSeconds));
}

void adsManager::OnRewardedVideoComplete() {
    // Takes the same delayed route as a reward earned from an ad.
    start_sequence(Reward());
}

engine::Sequence adsManager::Reward() {
    co_await engine::wait_realtime(kRewardRouteSeconds);
    // The flags as they stand now, on the single instance.
    adsManager* ads = Instance ? Instance.get() : this;
    // The shop flag wins when both flags are set. A set flag with no receiver ends the route there
    // and does not fall through to the next case.
    if (ads->isShopReward) {
        if (ShopRewardReceiver) ShopRewardReceiver();
    } else if (ads->isNextDayDaily) {
        if (DailyRewardReceiver) DailyRewardReceiver();
    } else if (RewardVideo::_instance) {
        start_sequence(RewardVideo::_instance->UnlockOption(kUnlockWait));
    }
}

void adsManager::HandleRewardBasedVideoClosed() {
    start_sequence(SetInterStitialBool());
    // Needed even though RequestRewardedVideoAd also clears the flag: with canShowAds false that
    // method returns before reaching its own reset.
    isRewardedVideoAdLoaded = false;
    RequestRewardedVideoAd();
    if (ShowDebugLogs) engine::log::info("HandleRewardBasedVideoClosed event received");
}

// ---- revenue -----------------------------------------------------------------------------------

void adsManager::HandleOnAddPaid(const platform::AdValue& obj) {
    // The value arrives in millionths of the currency unit, so 2500000 becomes 2.5.
    const double revenue = static_cast<double>(obj.Value) / 1000000.0;
    if (auto firebase = FireBaseInitialization::Instance) firebase->CheckTheRevenue(revenue);
    // The source is the same constant for all ad formats, so the attribution record does not tell
    // them apart.
    LogAdRevenue(platform::kAttributionSourceHouseAds, revenue, obj.CurrencyCode);
}

void adsManager::LogAdRevenue(const std::string& adSource, double revenue,
                              const std::string& currency) {
    log_ad_revenue(adSource, revenue, currency);
}

// ---- analytics -------------------------------------------------------------------------------

void adsManager::LogLevelLoaded(int level_no) {
    // The number becomes part of the event name: level 5 logs "level_started_5".
    platform::Analytics::current().LogEvent("level_started_" + std::to_string(level_no));
}

void adsManager::LogLevelCompleted(int level_no) {
    platform::Analytics::current().LogEvent("level_completed_" + std::to_string(level_no));
}

void adsManager::SendLogs(const std::string& _event) {
    try {
        platform::Analytics::current().LogEvent(_event);
    } catch (const std::exception& e) {
        engine::log::error("Error sending log event: {}", e.what());
    }
}

}  // namespace game
