#pragma once
// The game's own ad network: house ads that promote the game's chapters and hands. It behaves as
// an outside network would, by its settings (content/services/ad_network.json) and the run's
// mode: loads finish on a worker thread after their latency and reach the game on the main loop;
// banners are drawn at the bottom of the screen; a full-screen ad is a card over the game with
// an "Ad" badge, a countdown and a close button once it may close. While a full-screen ad is up
// it holds every pointer, touch and key of the frame (Escape closes it once it may close) and the
// game's sounds pause. Every impression pays by the settings.
//
// Headless runs stay deterministic: latencies and ad lengths count on the run's virtual clock,
// and a full-screen ad closes itself when its length has passed (a rewarded one having earned its
// reward), or, with HouseAdClose::early, halfway, before any reward.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "platform/ads.hpp"

namespace engine {
class Runtime;
class OverlayPainter;
}  // namespace engine

namespace platform {

/// One format's behaviour.
struct HouseAdFormat {
    bool fill = true;
    double load_latency = 1.0;  // seconds from a load to its answer
    double length = 5.0;        // seconds a full-screen ad runs (a rewarded one until its reward)
    double close_after = 3.0;   // seconds before a full-screen ad may be closed
    std::int64_t revenue_micros = 0;  // paid per impression, in millionths of the currency
};

struct HouseAdSettings {
    HouseAdFormat banner, rectangle, interstitial, rewarded, app_open;
    std::string currency = "USD";

    /// Reads the settings document; nothing, with the file's name, the place and the reason in
    /// `error`, when it is malformed. Absent keys keep their defaults.
    static std::optional<HouseAdSettings> parse(const std::string& text, const std::string& name,
                                                std::string* error);
    static std::optional<HouseAdSettings> load(const std::string& path, std::string* error);
};

enum class HouseAdMode {
    fill,       // every load answers as the settings say
    nofill,     // every load fails with "no fill"
    fail_show,  // loads fill, every full-screen show fails
    slow,       // every load takes ten times its latency
};
enum class HouseAdClose { complete, early };

/// Parses "fill", "nofill", "fail-show", "slow" / "early", "complete".
std::optional<HouseAdMode> house_ad_mode(const std::string& name);
std::optional<HouseAdClose> house_ad_close(const std::string& name);

struct HouseAdOptions {
    HouseAdSettings settings;
    HouseAdMode mode = HouseAdMode::fill;
    HouseAdClose close = HouseAdClose::complete;
    /// Full-screen ads close themselves when their time is up.
    bool headless = true;
};

enum class HouseAdKind { banner, rectangle, interstitial, rewarded, app_open };
const char* house_ad_kind_name(HouseAdKind kind);

class HouseBanner;

class HouseAdNetwork : public AdNetwork, public std::enable_shared_from_this<HouseAdNetwork> {
  public:
    /// Makes a house network the ad network of `rt`: it joins the frame (its input and its
    /// drawing) and returns itself.
    static std::shared_ptr<HouseAdNetwork> install(engine::Runtime& rt, HouseAdOptions options);

    explicit HouseAdNetwork(HouseAdOptions options);
    ~HouseAdNetwork() override;

    void Initialize(std::function<void()> on_complete) override;
    void LoadInterstitial(const std::string& ad_unit_id, InterstitialLoaded on_loaded) override;
    void LoadRewarded(const std::string& ad_unit_id, RewardedLoaded on_loaded) override;
    void LoadAppOpen(const std::string& ad_unit_id, AppOpenLoaded on_loaded) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& ad_unit_id, BannerSize size,
                                             BannerPosition position) override;

    bool full_screen_on_screen() const override;
    float bottom_banner_height() const override;

    /// What the player sees of a full-screen ad.
    struct FullScreenView {
        HouseAdKind kind;
        std::string ad_unit_id;
        double elapsed = 0;  // seconds of real time since it opened
        double length = 0;
        bool may_close = false;
        double close_in = 0;    // seconds until it may close
        bool rewarded = false;  // the reward has been earned
        int creative = 0;       // which card it shows
    };
    std::optional<FullScreenView> full_screen() const;
    /// The close button, as the player presses it; false while the ad may not close yet.
    bool press_close();

    /// Where a shown banner is drawn, in screen pixels (origin bottom-left).
    struct BannerPlace {
        HouseAdKind kind;
        engine::Rect rect;
    };
    /// The banners on screen now. Allocates; for tests and the state dump.
    std::vector<BannerPlace> banners_on_screen() const;
    /// The rectangle banner's place on a screen of this size.
    static engine::Rect rectangle_rect(engine::Vec2 screen);
    static float adaptive_banner_height(engine::Vec2 screen);

    const HouseAdOptions& options() const { return options_; }

    // The network's side of its ads (house_ads.cpp).
    void add_banner(const std::shared_ptr<HouseBanner>& banner);
    void load_later(HouseAdKind kind, std::function<void(bool filled)> answer);
    const HouseAdFormat& format(HouseAdKind kind) const;
    /// Puts `ad` on screen, or raises its failed event on the next frame.
    void show(std::shared_ptr<FullScreenAd> ad, HouseAdKind kind, const std::string& ad_unit_id,
              std::function<void(const AdReward&)> earned);
    AdValue value_of(HouseAdKind kind) const;
    int next_creative() { return next_creative_++; }

  private:
    struct Showing;

    void frame();  // after the clocks: time the ad on screen, take the frame's input
    void paint(engine::OverlayPainter& painter) const;
    void close_showing();

    HouseAdOptions options_;
    // Held until destroyed, as a network keeps its views: a banner its owner forgot stays up.
    std::vector<std::shared_ptr<HouseBanner>> banners_;
    std::unique_ptr<Showing> showing_;
    int next_creative_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
