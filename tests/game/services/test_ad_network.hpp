#pragma once
// An ad network for tests: it fills interstitial loads when told to, on the next frame as a real
// network would, and lets the test raise the ads' events. The other kinds never fill (the
// house network's tests cover them).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "platform/ads.hpp"

namespace game::test {

class TestInterstitial : public platform::InterstitialAd {
  public:
    bool can_show = true;
    int shows = 0;
    bool destroyed = false;

    bool CanShowAd() const override { return can_show && !destroyed; }
    void Show() override { ++shows; }
    void Destroy() override { destroyed = true; }

    // The network raises events through copies, so a handler may replace the ad.
    void close() { raise(OnAdFullScreenContentClosed); }
    void open() { raise(OnAdFullScreenContentOpened); }
    void fail() {
        if (auto f = OnAdFullScreenContentFailed) f("the ad could not be presented");
    }
    void record_impression() { raise(OnAdImpressionRecorded); }

  private:
    static void raise(const std::function<void()>& event) {
        if (auto f = event) f();
    }
};

class TestAdNetwork : public platform::NoAdNetwork {
  public:
    /// Loads succeed while set; otherwise they fail with an error.
    bool fill = true;
    int initializations = 0;
    std::vector<std::string> loads;  // ad-unit ids asked for
    std::vector<std::shared_ptr<TestInterstitial>> served;

    void Initialize(std::function<void()> on_complete) override {
        ++initializations;
        if (on_complete) engine::runtime().dispatcher().post(std::move(on_complete));
    }

    void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) override {
        loads.push_back(ad_unit_id);
        std::shared_ptr<TestInterstitial> ad;
        if (fill) {
            ad = std::make_shared<TestInterstitial>();
            served.push_back(ad);
        }
        engine::runtime().dispatcher().post([ad, done = std::move(on_loaded)] {
            if (ad)
                done(ad, "");
            else
                done(nullptr, "no fill");
        });
    }

    TestInterstitial* last() const { return served.empty() ? nullptr : served.back().get(); }

    static TestAdNetwork& install(engine::Runtime& rt) {
        auto network = std::make_shared<TestAdNetwork>();
        platform::AdNetwork::install(rt, network);
        return *network;
    }
};

}  // namespace game::test
