#pragma once
// The ad network, by kind: initialisation, banner views (two sizes, two places), interstitials,
// rewarded videos and app-open ads. Handles are owned by whoever asked for them and given back to
// the network with Destroy(). Every callback and event arrives on the main loop (a network that
// works on another thread posts through the engine's dispatcher).
//
// NoAdNetwork answers every load with "no fill"; HouseAdNetwork (platform/house_ads.hpp) is the
// game's own network, which fills, fails and pays by its settings and draws its ads in the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

/// What one impression earned: millionths of the currency unit, and the currency's code.
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode;
};

/// What a rewarded video gives once it has been watched.
struct AdReward {
    std::string Type;
    double Amount = 0;
};

/// Ad-unit ids that always serve the network's test ads, whatever the account.
namespace test_ids {
inline constexpr const char* kBanner = "house-app-pub-0000000000000000/1000000001";
inline constexpr const char* kInterstitial = "house-app-pub-0000000000000000/1000000002";
inline constexpr const char* kRewarded = "house-app-pub-0000000000000000/1000000003";
inline constexpr const char* kAppOpen = "house-app-pub-0000000000000000/1000000004";
}  // namespace test_ids

/// An ad that covers the screen while it is shown: interstitials, rewarded videos, app-open ads.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    /// The network's can-show test: loaded, not yet shown, not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Gives the ad back to the network; the handle is dead afterwards.
    virtual void Destroy() = 0;

    // Events, set by the owner.
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void(const AdValue&)> OnAdPaid;
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    /// `earned` runs when the player has watched enough to earn the reward.
    virtual void Show(std::function<void(const AdReward&)> earned) = 0;
    /// A text form of the response that filled the load.
    virtual std::string GetResponseInfo() const = 0;
};

class AppOpenAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

enum class BannerSize {
    AnchoredAdaptive,  // full screen width, the height of an adaptive banner in this orientation
    MediumRectangle,
};
enum class BannerPosition { Bottom, BottomRight };

/// A banner view; it loads, and is shown or hidden, as often as its owner asks.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    // Events, set by the owner.
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};

class AdNetwork {
  public:
    /// Receive the ad, or null and the reason.
    using InterstitialLoaded =
        std::function<void(std::shared_ptr<InterstitialAd> ad, const std::string& error)>;
    using RewardedLoaded =
        std::function<void(std::shared_ptr<RewardedAd> ad, const std::string& error)>;
    using AppOpenLoaded =
        std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;

    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void()> on_complete) = 0;
    virtual void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) = 0;
    virtual void LoadRewarded(const std::string& ad_unit_id, RewardedLoaded on_loaded) = 0;
    virtual void LoadAppOpen(const std::string& ad_unit_id, AppOpenLoaded on_loaded) = 0;
    /// A banner view, not yet loaded.
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& ad_unit_id, BannerSize size,
                                                     BannerPosition position) = 0;

    /// A full-screen ad of this network is on screen (the game's own back key waits).
    virtual bool full_screen_on_screen() const { return false; }
    /// Height in pixels of the bottom banner while it is shown, 0 while it is not.
    virtual float bottom_banner_height() const { return 0; }

    /// Makes `network` the ad network of `rt`.
    static void install(engine::Runtime& rt, std::shared_ptr<AdNetwork> network);
    /// The current runtime's network; a NoAdNetwork when none was installed.
    static AdNetwork& current();
    /// The current runtime's network when one was installed or used, else null.
    static AdNetwork* installed();
};

/// No ads on this platform: initialisation completes and every load fails with kNoFill, both
/// on the next frame of the current runtime; banners never load.
class NoAdNetwork : public AdNetwork {
  public:
    static constexpr const char* kNoFill = "no ad network on this platform";

    void Initialize(std::function<void()> on_complete) override;
    void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) override;
    void LoadRewarded(const std::string& ad_unit_id, RewardedLoaded on_loaded) override;
    void LoadAppOpen(const std::string& ad_unit_id, AppOpenLoaded on_loaded) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& ad_unit_id, BannerSize size,
                                             BannerPosition position) override;
};

}  // namespace platform
