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

}  // namespace

void AdNetwork::install(engine::Runtime& rt, std::shared_ptr<AdNetwork> network) {
    slot(rt).network = std::move(network);
}

AdNetwork& AdNetwork::current() {
    AdNetworkSlot& s = slot(engine::runtime());
    if (!s.network) s.network = std::make_shared<NoAdNetwork>();
    return *s.network;
}

void NoAdNetwork::Initialize(std::function<void()> on_complete) {
    if (on_complete) engine::runtime().dispatcher().post(std::move(on_complete));
}

void NoAdNetwork::LoadInterstitial(const std::string&, InterstitialLoaded on_loaded) {
    if (!on_loaded) return;
    engine::runtime().dispatcher().post([done = std::move(on_loaded)] { done(nullptr, kNoFill); });
}

}  // namespace platform
