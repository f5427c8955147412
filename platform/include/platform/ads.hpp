#pragma once
// The ad network, by kind: initialisation, interstitials and the bottom banner's view. Handles
// are owned by whoever asked for them and given back to the network with Destroy(). Every
// callback and event arrives on the main loop (a network that calls from another thread posts
// through the engine's dispatcher).
//
// The desktop build has no ad network: NoAdNetwork completes initialisation and answers every
// load with a "no fill" error on the next frame. Tests and tools install their own network.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace platform {

/// A loaded interstitial.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;

    /// The network's can-show test: loaded, not yet shown, not expired.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    /// Gives the ad back to the network; the handle is dead afterwards.
    virtual void Destroy() = 0;

    // Events, set by the owner.
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
};

/// A banner on screen (or ready to be).
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class AdNetwork {
  public:
    /// Receives the ad, or null and the reason.
    using InterstitialLoaded =
        std::function<void(std::shared_ptr<InterstitialAd> ad, const std::string& error)>;

    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void()> on_complete) = 0;
    virtual void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) = 0;

    /// Makes `network` the ad network of `rt`.
    static void install(engine::Runtime& rt, std::shared_ptr<AdNetwork> network);
    /// The current runtime's network; a NoAdNetwork when none was installed.
    static AdNetwork& current();
};

/// No ads on this platform: initialisation completes and every load fails with kNoFill, both
/// on the next frame of the current runtime.
class NoAdNetwork : public AdNetwork {
  public:
    static constexpr const char* kNoFill = "no ad network on this platform";

    void Initialize(std::function<void()> on_complete) override;
    void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) override;
};

}  // namespace platform
