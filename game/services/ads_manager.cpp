#include "services/ads_manager.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "platform/analytics.hpp"

namespace game {

engine::Ref<adsManager> adsManager::Instance;

namespace {

constexpr double kAdScreenSeconds = 1.5;
constexpr double kAppOpenHoldSeconds = 3.0;

}  // namespace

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
        .state("AppOpenAdToLoad", &adsManager::AppOpenAdToLoad)
        .setting("script", &adsManager::script)
        .setting("canShowAds", &adsManager::canShowAds)
        .state("RequestOnce", &adsManager::RequestOnce)
        .setting("AdScreen", &adsManager::AdScreen)
        .state("isDataFetched", &adsManager::isDataFetched)
        .state("failCount", &adsManager::failCount)
        .state("isShopReward", &adsManager::isShopReward)
        .state("isNextDayDaily", &adsManager::isNextDayDaily)
        .state("PreviousId", &adsManager::PreviousId)
        .static_field("Instance", &adsManager::Instance);
}

void adsManager::Awake() {
    if (!Instance) {
        Instance = engine::Ref<adsManager>(this);
    } else if (Instance.get() != this) {
        engine::destroy(game_object());
        return;
    }
    game_object().dont_destroy_on_load();
}

void adsManager::Start() {
    // Nothing waits for the network to be ready: its first load simply comes later.
    platform::AdNetwork::current().Initialize([] {});
}

void adsManager::OnDestroy() {
    destroy_interstitial();
}

// ---- interstitials ---------------------------------------------------------------------------

void adsManager::ShowInterstitialAd() {
    AppOpenAdToLoad = true;
    if (canShowAds) start_sequence(ShowLoadingAdScreen());
}

engine::Sequence adsManager::ShowLoadingAdScreen() {
    if (!interstitial_ready()) {
        RequestInterstitialAd();
        co_return;
    }
    if (AdScreen) AdScreen->set_active(true);
    HideBannerAd();
    co_await engine::wait_realtime(kAdScreenSeconds);
    if (_interstitialAd) _interstitialAd->Show();
}

void adsManager::RequestInterstitialAd() {
    if (!canShowAds) return;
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
            self->bind_interstitial_events(*self->_interstitialAd);
        });
}

bool adsManager::interstitial_ready() const {
    return _interstitialAd && _interstitialAd->CanShowAd();
}

void adsManager::destroy_interstitial() {
    if (!_interstitialAd) return;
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
    if (AdScreen) AdScreen->set_active(false);
}

void adsManager::HandleOnInterstatialAdFailedToLoad() {
    hide_ad_screen();
    ShowBannerAd();
}

void adsManager::HandleOnInterstatialAdOpened() {
    hide_ad_screen();
}

void adsManager::HandleOnInterstatialAdClosed() {
    hide_ad_screen();
    ShowBannerAd();
    start_sequence(SetInterStitialBool());
    RequestInterstitialAd();
    if (ShowDebugLogs) engine::log::info("HandleAdClosed event received");
}

void adsManager::HandleOnInterstatialDisplayed() {
    hide_ad_screen();
}

engine::Sequence adsManager::SetInterStitialBool() {
    co_await engine::wait_realtime(kAppOpenHoldSeconds);
    AppOpenAdToLoad = false;
}

// ---- bottom banner ---------------------------------------------------------------------------

void adsManager::ShowBannerAd() {
    if (canShowAds && myBannerView) myBannerView->Show();
}

void adsManager::HideBannerAd() {
    isBannerVisible = false;
    if (myBannerView) {
        myBannerView->Hide();
        engine::log::error("***It is reaching hrere");
    }
}

// ---- analytics -------------------------------------------------------------------------------

void adsManager::LogLevelLoaded(int level_no) {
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
