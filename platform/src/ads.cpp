/*
 * Keeps one ad network per runtime and supplies a fallback without ads when none was installed.
 * Loads on the fallback fail with kNoFill, and they do so through the runtime's dispatcher rather
 * than inside the call, so a caller's callback runs after the load request has returned.
 * Interstitial, rewarded and app-open loads share one helper for this; banners carry their own
 * handler and lifetime check.
 */
#include "platform/ads.hpp"

#include "engine/core/runtime.hpp"

namespace platform {

namespace {

// The runtime keeps one service object per type; this is ours.
struct AdNetworkSlot {
    std::shared_ptr<AdNetwork> network;
};

AdNetworkSlot& slot(engine::Runtime& rt) {
    if (auto* s = rt.service<AdNetworkSlot>()) return *s;
    return rt.set_service(std::make_shared<AdNetworkSlot>());
}

template <class Done>
void fail_next_frame(Done on_loaded) {
    if (!on_loaded) return;
    engine::runtime().dispatcher().post(
        [done = std::move(on_loaded)] { done(nullptr, NoAdNetwork::kNoFill); });
}

// A banner that never fills.
class NoBanner : public BannerView {
  public:
    void LoadAd() override {
        // The posted function holds a raw this, so the weak token guards it: Destroy() or the
        // banner's own destruction releases the only owner, and the test then stops before
        // touching a member.
        std::weak_ptr<bool> alive = alive_;
        engine::runtime().dispatcher().post([this, alive] {
            if (alive.lock() && OnBannerAdLoadFailed) OnBannerAdLoadFailed(NoAdNetwork::kNoFill);
        });
    }
    void Show() override {}
    void Hide() override {}
    void Destroy() override { alive_.reset(); }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

void AdNetwork::install(engine::Runtime& rt, std::shared_ptr<AdNetwork> network) {
    slot(rt).network = std::move(network);
}

AdNetwork& AdNetwork::current() {
    AdNetworkSlot& s = slot(engine::runtime());
    if (!s.network) s.network = std::make_shared<NoAdNetwork>();
    return *s.network;
}

// Creates nothing, unlike current(), but returns the fallback once current() has put it in the
// slot.
AdNetwork* AdNetwork::installed() {
    if (!engine::Runtime::has_current()) return nullptr;
    auto* s = engine::runtime().service<AdNetworkSlot>();
    return s ? s->network.get() : nullptr;
}

void NoAdNetwork::Initialize(std::function<void()> on_complete) {
    if (on_complete) engine::runtime().dispatcher().post(std::move(on_complete));
}

void NoAdNetwork::LoadInterstitial(const std::string&, InterstitialLoaded on_loaded) {
    fail_next_frame(std::move(on_loaded));
}

void NoAdNetwork::LoadRewarded(const std::string&, RewardedLoaded on_loaded) {
    fail_next_frame(std::move(on_loaded));
}

void NoAdNetwork::LoadAppOpen(const std::string&, AppOpenLoaded on_loaded) {
    fail_next_frame(std::move(on_loaded));
}

std::shared_ptr<BannerView> NoAdNetwork::CreateBanner(const std::string&, BannerSize,
                                                      BannerPosition) {
    return std::make_shared<NoBanner>();
}

}  // namespace platform
