#pragma once
// The run-wide controller of the game's ads. It lives on an object that survives scene changes;
// the first instance is the one everybody reaches through `adsManager::Instance`, and a later
// copy destroys its own object. The level flow reads its pacing values and loss counter and asks
// it for interstitials; it also sends the level events to analytics.
//
// The remote configuration writes the pacing values and raises `isDataFetched`. The manager
// loads the bottom banner, the rectangle banner, interstitials and rewarded videos (staggered
// at 3, 6 and 9 s of game time once loading starts), starts the app-open controller, routes an
// earned reward to the screen that asked for it, and reports what the ads earned.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/registry.hpp"
#include "platform/ads.hpp"
#include "services/app_open_ad_manager.hpp"

namespace game {

class adsManager : public engine::Component {
  public:
    /// The single instance; empty before the first one is created and after it is destroyed.
    static engine::Ref<adsManager> Instance;

    /// Ad-unit id of the bottom banner (written by the remote configuration).
    std::string BannerAdID;
    /// The bottom banner is requested when loading starts (written by the remote configuration).
    bool isBannerEnabled = false;
    /// Ad-unit id of interstitials (written by the remote configuration).
    std::string InterstitialAdID;
    /// Interstitials after a won level are allowed.
    bool isInterstitialWinEnabled = false;
    /// A won level whose number is a multiple of this gets an interstitial (0 never, -1 always).
    int interstitialWinFrequency = 0;
    /// Interstitials after a lost level are allowed.
    bool isInterstitialFailEnabled = false;
    /// Lost levels after which an interstitial is shown.
    int interstitialFailFrequency = 0;
    /// Ad-unit id of rewarded videos (written by the remote configuration).
    std::string RewardedVideoAdID;
    /// Rewarded videos are offered at all (written by the remote configuration).
    bool isRewardedEnabled = false;
    /// Ad-unit id of the rectangle banner; a setting, the remote configuration does not carry it.
    std::string RectBannerAdID;
    /// Test mode: the network's test ids stand in for the ad-unit ids and the remote
    /// configuration is not applied.
    bool IsShowTestAds = false;
    /// Enables the debug lines of the ad events.
    bool ShowDebugLogs = false;
    /// The rectangle banner is wanted on screen.
    bool isRectBannerAdVisible = false;
    /// The bottom banner is to be shown whenever a banner ad finishes loading.
    bool isBannerVisible = true;
    /// A rewarded video has loaded and has not yet been closed or replaced.
    bool isRewardedVideoAdLoaded = false;
    /// The current bottom banner, if any.
    std::shared_ptr<platform::BannerView> myBannerView;
    /// The current loaded interstitial, if any.
    std::shared_ptr<platform::InterstitialAd> _interstitialAd;
    /// The current loaded rewarded video, if any.
    std::shared_ptr<platform::RewardedAd> rewardBasedVideo;
    /// While set, the next return of the app to the foreground shows no app-open ad.
    bool AppOpenAdToLoad = false;
    /// The current rectangle banner, if any.
    std::shared_ptr<platform::BannerView> myRectBannerView;
    /// The previous rectangle banner, kept until the new one has loaded or failed.
    std::shared_ptr<platform::BannerView> tempRectBannerView;
    /// The app-open controller this manager starts (set in the scene).
    engine::Ref<AppOpenAdManager> script;
    /// Master switch of every ad request and show; nothing clears it.
    bool canShowAds = true;
    /// One-shot signal to start loading every format, consumed on the next frame.
    bool RequestOnce = false;
    /// The loading overlay shown during the 1.5 s before an interstitial.
    engine::Ref<engine::GameObject> AdScreen;
    /// The remote ad configuration has been applied.
    bool isDataFetched = false;
    /// Lost levels since the last won level or the last loss interstitial.
    int failCount = 0;
    /// The next earned reward goes to the hand collection.
    bool isShopReward = false;
    /// The next earned reward goes to the daily reward calendar.
    bool isNextDayDaily = false;
    /// Id of the hand item most recently unlocked (the collection writes and clears it).
    std::string PreviousId;

    /// Who takes a reward meant for the hand collection or the daily rewards (those screens set
    /// them while they are loaded); unset, such a reward goes nowhere.
    static std::function<void()> ShopRewardReceiver;
    static std::function<void()> DailyRewardReceiver;

    static void describe(engine::TypeBuilder<adsManager>& t);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Sets AppOpenAdToLoad; then, if ads may be shown, shows the loaded interstitial after the
    /// 1.5 s overlay, or starts loading one when none is ready.
    void ShowInterstitialAd();
    /// Replaces the current interstitial with a fresh load (nothing while ads are off).
    void RequestInterstitialAd();
    /// `_interstitialAd` is present and the network says it can be shown.
    bool interstitial_ready() const;

    /// Makes and loads a new bottom banner (an earlier one stays where it is).
    void RequestBannerAd();
    void ShowBannerAd();
    void HideBannerAd();

    /// Replaces the rectangle banner with a fresh load, hidden until it has loaded.
    void RequestRectBannerAd();
    void ShowRectBannerAd();
    void HideRectBannerAd();

    /// Replaces the rewarded video with a fresh load.
    void RequestRewardedVideoAd();
    /// A rewarded video is loaded and the network can show it.
    bool CanShowRewardedAd() const;
    /// Shows the loaded rewarded video and routes its reward; without one, loads one and shows
    /// the unlock button's not-available notice.
    void ShowRewardedVideoAd();
    /// Loading of every format starts on the next frame.
    void EnableAdsManager();
    /// Routes a reward as if a video had been watched.
    void OnRewardedVideoComplete();

    /// Paid handler of the banners, the interstitial and the rewarded video.
    void HandleOnAddPaid(const platform::AdValue& obj);
    /// Reports one revenue to the attribution service.
    void LogAdRevenue(const std::string& adSource, double revenue, const std::string& currency);

    /// Sends "level_started_<level_no>".
    void LogLevelLoaded(int level_no);
    /// Sends "level_completed_<level_no>".
    void LogLevelCompleted(int level_no);
    /// Sends `_event`; a failure of the service is logged, never passed on.
    void SendLogs(const std::string& _event);

  private:
    engine::Sequence after_game_seconds(double seconds, void (adsManager::*request)());
    engine::Sequence Reward();
    void HandleRewardBasedVideoClosed();
    void bind_paid(std::function<void(const platform::AdValue&)>& event);
    engine::Sequence ShowLoadingAdScreen();
    /// Clears AppOpenAdToLoad 3 s of real time after one of the game's own full-screen ads.
    engine::Sequence SetInterStitialBool();

    void bind_interstitial_events(platform::InterstitialAd& ad);
    void HandleOnInterstatialAdFailedToLoad();
    void HandleOnInterstatialAdOpened();
    void HandleOnInterstatialAdClosed();
    void HandleOnInterstatialDisplayed();
    void hide_ad_screen();
    void destroy_interstitial();
};

}  // namespace game
